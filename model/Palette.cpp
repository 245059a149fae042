#include "model/Palette.h"

namespace palette {

namespace {

// Display colour is the per-channel mean of ink and paper; a lit channel is
// 192, or 255 when bright. The order is the swatch order.
constexpr PaletteTable Table = {{
    //  red green blue   attr       index  ink      / paper    bright
    {{  0,   0,   0}, 0x00},  //  0  black    / black    0
    {{  0,   0,   0}, 0x40},  //  1  black    / black    1
    {{ 96,  96,  96}, 0x07},  //  2  white    / black    0
    {{ 96,  96,  96}, 0x0E},  //  3  yellow   / blue     0
    {{ 96,  96,  96}, 0x15},  //  4  cyan     / red      0
    {{ 96,  96,  96}, 0x1C},  //  5  green    / magenta  0
    {{127, 127, 127}, 0x47},  //  6  white    / black    1
    {{127, 127, 127}, 0x4E},  //  7  yellow   / blue     1
    {{127, 127, 127}, 0x55},  //  8  cyan     / red      1
    {{127, 127, 127}, 0x5C},  //  9  green    / magenta  1
    {{192, 192, 192}, 0x3F},  // 10  white    / white    0
    {{255, 255, 255}, 0x7F},  // 11  white    / white    1
    {{ 96,   0,   0}, 0x02},  // 12  red      / black    0
    {{127,   0,   0}, 0x42},  // 13  red      / black    1
    {{192,   0,   0}, 0x12},  // 14  red      / red      0
    {{255,   0,   0}, 0x52},  // 15  red      / red      1
    {{192,  96,  96}, 0x17},  // 16  white    / red      0
    {{192,  96,  96}, 0x1E},  // 17  yellow   / magenta  0
    {{255, 127, 127}, 0x57},  // 18  white    / red      1
    {{255, 127, 127}, 0x5E},  // 19  yellow   / magenta  1
    {{255, 127,   0}, 0x56},  // 20  yellow   / red      1
    {{192,  96,   0}, 0x16},  // 21  yellow   / red      0
    {{ 96,  96,   0}, 0x06},  // 22  yellow   / black    0
    {{ 96,  96,   0}, 0x14},  // 23  green    / red      0
    {{127, 127,   0}, 0x46},  // 24  yellow   / black    1
    {{127, 127,   0}, 0x54},  // 25  green    / red      1
    {{192, 192,   0}, 0x36},  // 26  yellow   / yellow   0
    {{192, 192,  96}, 0x37},  // 27  white    / yellow   0
    {{255, 255,   0}, 0x76},  // 28  yellow   / yellow   1
    {{255, 255, 127}, 0x77},  // 29  white    / yellow   1
    {{ 96, 192,   0}, 0x26},  // 30  yellow   / green    0
    {{127, 255,   0}, 0x66},  // 31  yellow   / green    1
    {{  0,  96,   0}, 0x04},  // 32  green    / black    0
    {{  0, 127,   0}, 0x44},  // 33  green    / black    1
    {{  0, 192,   0}, 0x24},  // 34  green    / green    0
    {{  0, 255,   0}, 0x64},  // 35  green    / green    1
    {{ 96, 192,  96}, 0x27},  // 36  white    / green    0
    {{ 96, 192,  96}, 0x2E},  // 37  yellow   / cyan     0
    {{127, 255, 127}, 0x67},  // 38  white    / green    1
    {{127, 255, 127}, 0x6E},  // 39  yellow   / cyan     1
    {{  0, 255, 127}, 0x65},  // 40  cyan     / green    1
    {{  0, 192,  96}, 0x25},  // 41  cyan     / green    0
    {{  0,  96,  96}, 0x05},  // 42  cyan     / black    0
    {{  0,  96,  96}, 0x0C},  // 43  green    / blue     0
    {{  0, 127, 127}, 0x45},  // 44  cyan     / black    1
    {{  0, 127, 127}, 0x4C},  // 45  green    / blue     1
    {{  0, 192, 192}, 0x2D},  // 46  cyan     / cyan     0
    {{ 96, 192, 192}, 0x2F},  // 47  white    / cyan     0
    {{  0, 255, 255}, 0x6D},  // 48  cyan     / cyan     1
    {{127, 255, 255}, 0x6F},  // 49  white    / cyan     1
    {{  0,  96, 192}, 0x0D},  // 50  cyan     / blue     0
    {{  0, 127, 255}, 0x4D},  // 51  cyan     / blue     1
    {{  0,   0,  96}, 0x01},  // 52  blue     / black    0
    {{  0,   0, 127}, 0x41},  // 53  blue     / black    1
    {{  0,   0, 192}, 0x09},  // 54  blue     / blue     0
    {{  0,   0, 255}, 0x49},  // 55  blue     / blue     1
    {{ 96,  96, 192}, 0x0F},  // 56  white    / blue     0
    {{ 96,  96, 192}, 0x1D},  // 57  cyan     / magenta  0
    {{127, 127, 255}, 0x4F},  // 58  white    / blue     1
    {{127, 127, 255}, 0x5D},  // 59  cyan     / magenta  1
    {{127,   0, 255}, 0x4B},  // 60  magenta  / blue     1
    {{ 96,   0, 192}, 0x0B},  // 61  magenta  / blue     0
    {{ 96,   0,  96}, 0x03},  // 62  magenta  / black    0
    {{ 96,   0,  96}, 0x0A},  // 63  red      / blue     0
    {{127,   0, 127}, 0x43},  // 64  magenta  / black    1
    {{127,   0, 127}, 0x4A},  // 65  red      / blue     1
    {{192,   0, 192}, 0x1B},  // 66  magenta  / magenta  0
    {{192,  96, 192}, 0x1F},  // 67  white    / magenta  0
    {{255,   0, 255}, 0x5B},  // 68  magenta  / magenta  1
    {{255, 127, 255}, 0x5F},  // 69  white    / magenta  1
    {{192,   0,  96}, 0x13},  // 70  magenta  / red      0
    {{255,   0, 127}, 0x53},  // 71  magenta  / red      1
    {{  0,   0,   0}, 0x00},  // 72  the unset slot
}};

constexpr const Entry& slot(int index) {
    return Table[index >= 0 && index < SlotCount ? index : SlotCount - 1];
}

}  // namespace

Rgb displayColor(int index) { return slot(index).color; }

std::uint8_t attributeOf(int index) { return slot(index).attribute; }

// For every attribute byte the first entry that has it, or NoIndex.
constexpr std::array<std::uint8_t, 256> IndexOfAttribute = [] {
    std::array<std::uint8_t, 256> index{};
    index.fill(NoIndex);
    for (int i = EntryCount - 1; i >= 0; --i) index[Table[static_cast<std::size_t>(i)].attribute] = static_cast<std::uint8_t>(i);
    return index;
}();

}  // namespace palette
