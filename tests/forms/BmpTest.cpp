// The BMP reader on files made here byte by byte, and the writer's header
// and pixel order.
#include <gtest/gtest.h>

#include "support/DecodeFixture.h"
#include "support/ImageExportFixture.h"
#include "forms/Bmp.h"
#include "pipeline/Orientation.h"

using namespace decodetest;

namespace {


// Names what bmpOf writes and what colourAt expects, so one recipe gives both the file and its
// answer. The default width of 13 leaves rows that need padding: 39 bytes of 24-bit pixels in a
// stride of 40, or 13 one-bit pixels ending partway through a byte.
struct BmpRecipe {
    int width = 13, height = 7;
    int bits = 24;
    bool topDown = false;
    std::uint32_t headerSize = 40;
    std::uint32_t compression = 0;
    // A longer header holds these whatever the compression is, but pixels are packed by them only
    // when compression is not 0.
    std::array<std::uint32_t, 4> masks{};  // with bit fields
    int colors = 0;                        // palette entries written (0: all)
};

// The upright picture every file of the tests holds: pixel (x, y) is
// colourOf(x, y) (a palette index for the palette depths).
unsigned indexAt(const BmpRecipe& s, int x, int y) { return unsigned(x * 3 + y * 5) % (1u << std::min(s.bits, 8)) % unsigned(s.colors ? s.colors : 256); }
// The products wrap at 256 in the cast: index 7 gives red 280 - 256 = 24, green 255 - 140 = 115
// and blue 49.
Rgba paletteColor(unsigned i) { return {static_cast<std::uint8_t>(i * 40), static_cast<std::uint8_t>(255 - i * 20), static_cast<std::uint8_t>(i * 7), 255}; }
Rgba colourAt(const BmpRecipe& s, int x, int y) {
    if (s.bits <= 8) return paletteColor(indexAt(s, x, y));
    const auto v = [&](int k) { return static_cast<std::uint8_t>((x * 19 + y * 31 + k * 64) & 0xF8); };  // 5 bits survive
    // Alpha varies only where a pixel can carry it. The V5 recipe has an alpha mask but
    // compression 0, so its 24-bit pixels are expected opaque.
    const std::uint8_t alpha = s.compression && s.masks[3] ? static_cast<std::uint8_t>(y * 30) : 255;
    return {v(0), v(1), v(2), alpha};
}

// Scales an 8-bit value to the width of the mask and moves it into place. For mask 0x07E0 the
// shift is 5 and the largest value 63, so 128 becomes 31 and then 0x03E0. An empty mask must leave
// early: it has 32 trailing zeros, and a shift by 32 is undefined.
std::uint32_t packMasked(std::uint32_t mask, std::uint8_t value) {
    if (!mask) return 0;
    const int shift = std::countr_zero(mask);
    const std::uint32_t most = mask >> shift;
    return (std::uint32_t(value) * most / 255) << shift;
}

// Appends the file header, picture header, masks, palette and rows in the order they stand in the
// file. It checks nothing, so recipes the decoder must refuse, such as 17 colours at 4 bits, can
// be built too.
Bytes bmpOf(const BmpRecipe& s) {
    const int entries = s.bits <= 8 ? (s.colors ? s.colors : 1 << s.bits) : 0;
    const std::size_t entryBytes = s.headerSize == 12 ? 3 : 4;
    // After a 40-byte header the three masks follow as 12 bytes of their own; longer headers hold
    // them inside, so the pixel offset must not count them twice.
    const bool separateMasks = s.compression == 3 && s.headerSize == 40;
    // Rounds a row up to whole 32-bit words: 13 pixels of 24 bits are 312 bits, (312 + 31) / 32 =
    // 10 words, 40 bytes.
    const std::size_t stride = (std::size_t(s.width) * std::size_t(s.bits) + 31) / 32 * 4;
    // With 40 colours at 8 bits this is 14 + 40 + 160 = 214; with 5-6-5 fields after a 40-byte
    // header it is 14 + 40 + 12 = 66.
    const std::uint32_t offset = static_cast<std::uint32_t>(14 + s.headerSize + (separateMasks ? 12 : 0) + entries * entryBytes);
    Bytes b{'B', 'M'};
    put32(b, static_cast<std::uint32_t>(offset + stride * std::size_t(s.height)));
    put32(b, 0);
    put32(b, offset);
    put32(b, s.headerSize);
    // The core header has 16-bit sizes and no place for a row order, compression or colour count.
    // A recipe using it must keep topDown false and colors 0, or the header would not describe the
    // bytes that follow.
    if (s.headerSize == 12) {
        put16(b, unsigned(s.width));
        put16(b, unsigned(s.height));
        put16(b, 1);
        put16(b, unsigned(s.bits));
    } else {
        put32(b, static_cast<std::uint32_t>(s.width));
        // A negative height marks rows stored top first; -7 goes out as 0xFFFFFFF9.
        put32(b, static_cast<std::uint32_t>(s.topDown ? -s.height : s.height));
        put16(b, 1);
        put16(b, unsigned(s.bits));
        put32(b, s.compression);
        put32(b, 0);
        put32(b, 2835);
        put32(b, 2835);
        put32(b, static_cast<std::uint32_t>(s.colors));
        put32(b, 0);
        if (s.headerSize > 40) {
            for (std::uint32_t m : s.masks) put32(b, m);
            // The masks end at byte 70; zeros fill the rest of the declared header, up to byte 122
            // for V4 and 138 for V5.
            b.resize(14 + s.headerSize, 0);
        }
    }
    if (separateMasks)
        for (int k = 0; k < 3; ++k) put32(b, s.masks[std::size_t(k)]);
    for (int i = 0; i < entries; ++i) {
        const Rgba c = paletteColor(unsigned(i));
        b.push_back(c[2]);
        b.push_back(c[1]);
        b.push_back(c[0]);
        if (entryBytes == 4) b.push_back(0);
    }
    for (int row = 0; row < s.height; ++row) {
        // Row counts in file order and y in upright order: bottom up, the first row of a picture 7
        // high holds y = 6.
        const int y = s.topDown ? row : s.height - 1 - row;
        // The line starts at zero because palette indexes are joined into it with OR, and whatever
        // the pixels leave over is the padding.
        Bytes line(stride, 0);
        for (int x = 0; x < s.width; ++x) {
            const Rgba c = colourAt(s, x, y);
            if (s.bits <= 8) {
                const int perByte = 8 / s.bits;
                // The leftmost pixel takes the highest bits. At 1 bit, x = 9 goes into byte 1 with
                // shift 8 - 2 = 6; at 4 bits, even x takes the upper half.
                line[std::size_t(x / perByte)] |= static_cast<std::uint8_t>(indexAt(s, x, y) << (8 - s.bits * (x % perByte + 1)));
            } else if (s.bits == 24) {
                line[std::size_t(x * 3)] = c[2];
                line[std::size_t(x * 3 + 1)] = c[1];
                line[std::size_t(x * 3 + 2)] = c[0];
            } else {
                // Without bit fields the alpha mask is 0, so the top byte of a 32-bit pixel is
                // written as 0 while colourAt still expects 255: the decoder must not take that
                // byte for alpha.
                const std::array<std::uint32_t, 4> m = s.compression ? s.masks
                                                   : s.bits == 16 ? std::array<std::uint32_t, 4>{0x7C00, 0x03E0, 0x001F, 0}
                                                                  : std::array<std::uint32_t, 4>{0xFF0000, 0xFF00, 0xFF, 0};
                const std::uint32_t p = packMasked(m[0], c[0]) | packMasked(m[1], c[1]) | packMasked(m[2], c[2]) | packMasked(m[3], c[3]);
                for (int k = 0; k < s.bits / 8; ++k) line[std::size_t(x * s.bits / 8 + k)] = static_cast<std::uint8_t>(p >> (8 * k));
            }
        }
        b.insert(b.end(), line.begin(), line.end());
    }
    return b;
}

// The decoded pixel that stands at (x, y) upright.
Rgba uprightAt(const CopySink& sink, int x, int y) {
    // Searches the stored pixels for the one that uprightPixel sends to (x, y), so the mapping is
    // needed in one direction only. That costs up to 91 steps a pixel at 13 by 7, too slow for
    // large pictures.
    const decode::PictureSize stored{sink.shape.width, sink.shape.height};
    for (int sy = 0; sy < stored.height; ++sy)
        for (int sx = 0; sx < stored.width; ++sx)
            if (decode::uprightPixel({sx, sy}, stored, sink.shape.orientation) == decode::PixelAt{x, y}) return sink.at(sx, sy);
    return {};
}

}  // namespace

TEST(BmpDecoder, EveryDepthHeaderAndRowOrder) {
    struct Case {
        const char* name;
        BmpRecipe recipe;
    };
    // The V4 masks put alpha in the lowest byte and red, green and blue above it, so a reader that
    // assumed the usual byte order would fail. The V5 row carries masks with compression 0.
    std::vector<Case> cases = {
        {"1-bit", {.bits = 1}},
        {"4-bit", {.bits = 4}},
        {"8-bit of 40 colours", {.bits = 8, .colors = 40}},
        {"16-bit 5-5-5", {.bits = 16}},
        {"16-bit 5-6-5 fields", {.bits = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F, 0}}},
        {"24-bit", {}},
        {"24-bit top down", {.topDown = true}},
        {"24-bit V5 header", {.headerSize = 124, .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}}},
        {"32-bit", {.bits = 32}},
        {"32-bit V4 fields with alpha",
         {.bits = 32, .headerSize = 108, .compression = 3, .masks = {0xFF00, 0xFF0000, 0xFF000000, 0xFF}}},
        {"core header 8-bit", {.bits = 8, .headerSize = 12}},
        {"core header 24-bit", {.headerSize = 12}},
    };
    for (const Case& c : cases) {
        const Decoded d = decodeBytes(decode::decodeBmp, bmpOf(c.recipe));
        ASSERT_FALSE(d.failure) << c.name;
        EXPECT_EQ(d.sink.rows, c.recipe.height) << c.name;
        for (int y = 0; y < c.recipe.height; ++y)
            for (int x = 0; x < c.recipe.width; ++x) {
                const Rgba got = uprightAt(d.sink, x, y), want = colourAt(c.recipe, x, y);
                // The tolerance covers five-bit channels: packMasked rounds down, so 8 * 31 / 255
                // is stored as 0, a full 8 away.
                for (int k = 0; k < 4; ++k) ASSERT_NEAR(got[std::size_t(k)], want[std::size_t(k)], 8) << c.name << " " << x << "," << y;
            }
    }
}

// Rows are read a batch of about 64 KB at once: pictures of several
// batches, their last one short, give every row in its place.
TEST(BmpDecoder, RowsReadInBatchesStayInPlace) {
    // A row of 1001 pixels at 24 bits takes 3004 bytes, so a batch holds about 21 rows and 70 rows
    // need four. At 4 bits, 70 rows of 1000 bytes only just run into a second batch.
    for (const BmpRecipe& recipe : {BmpRecipe{.width = 1001, .height = 70}, BmpRecipe{.width = 1001, .height = 70, .topDown = true},
                                    BmpRecipe{.width = 2000, .height = 70, .bits = 4}}) {
        const Decoded d = decodeBytes(decode::decodeBmp, bmpOf(recipe));
        ASSERT_FALSE(d.failure);
        ASSERT_EQ(d.sink.rows, recipe.height);
        for (int sy = 0; sy < recipe.height; ++sy)
            for (int x = 0; x < recipe.width; ++x) {
                // Rows are compared as the sink stored them, which also fixes that they arrive in
                // file order. Going through uprightAt would search up to 70,070 positions for each
                // pixel.
                const int y = recipe.topDown ? sy : recipe.height - 1 - sy;  // bottom-up rows come last row first
                const Rgba got = d.sink.at(x, sy), want = colourAt(recipe, x, y);
                for (int k = 0; k < 4; ++k) ASSERT_NEAR(got[std::size_t(k)], want[std::size_t(k)], 8) << recipe.width << " " << x << "," << sy;
            }
    }
}

// Every row must be there: cut anywhere, the file is damaged; the same
// damaged file always gives the same answer.
TEST(BmpDecoder, CutFilesAreRefused) {
    for (BmpRecipe recipe : {BmpRecipe{}, BmpRecipe{.bits = 4}, BmpRecipe{.topDown = true}}) {
        const Bytes bmp = bmpOf(recipe);
        for (std::size_t size = 0; size < bmp.size(); ++size) {
            const Decoded once = decodeBytes(decode::decodeBmp, cut(bmp, size));
            const Decoded twice = decodeBytes(decode::decodeBmp, cut(bmp, size));
            ASSERT_EQ(once.failure, DecodeDamaged) << size;
            ASSERT_EQ(twice.failure, once.failure);
            ASSERT_EQ(once.sink.begins, 0) << size;  // refused before any row
        }
    }
}

// Headers that lie about their sizes: damaged, or too large before any
// row when they declare more pixels than the limit.
TEST(BmpDecoder, LyingHeadersAreRefused) {
    const Bytes good = bmpOf({});
    const auto with = [&](std::size_t at, std::uint32_t value) {
        Bytes b = good;
        // Overwrites four bytes, low byte first, in a copy of the good file. That file is 334
        // bytes long: 54 of headers, then 7 rows of 40.
        for (int k = 0; k < 4; ++k) b[at + std::size_t(k)] = static_cast<std::uint8_t>(value >> (8 * k));
        return b;
    };
    struct Case {
        const char* name;
        Bytes bytes;
        DecodeFailure want;
    };
    Bytes badPlanes = good;
    badPlanes[26] = 2;
    // The patched offsets are 10 for the start of the pixels, 14 for the header size, 18 and 22
    // for width and height, and 30 for the compression. Mask 0xF00F is broken because its set bits
    // have a gap between them.
    const Case cases[] = {
        {"pixels past the end", with(10, 5000), DecodeDamaged},
        {"pixels inside the header", with(10, 20), DecodeDamaged},
        {"unknown header size", with(14, 44), DecodeDamaged},
        {"zero width", with(18, 0), DecodeDamaged},
        {"huge width", with(18, 0x7FFFFFFF), DecodeTooLarge},
        {"huge height", with(22, 0x7FFFFFFF), DecodeTooLarge},
        {"run lengths on 24 bits", with(30, 1), DecodeDamaged},
        {"two planes", badPlanes, DecodeDamaged},
        {"more colours than the depth has", bmpOf({.bits = 4, .colors = 17}), DecodeDamaged},
        {"bit fields on 24 bits", bmpOf({.compression = 3, .masks = {0xFF0000, 0xFF00, 0xFF, 0}}), DecodeDamaged},
        {"masks of broken runs", bmpOf({.bits = 16, .compression = 3, .masks = {0xF00F, 0x07E0, 0x001F, 0}}), DecodeDamaged},
    };
    decode::DecodeRequest request = ordinaryRequest();
    // The limit is 268,435,456 pixels. The huge sizes pass it even times 7 or 13, and must be
    // reported as too large although the file is also far too short for them.
    request.maxPixels = std::uint64_t{1} << 28;
    for (const Case& c : cases) {
        const Decoded d = decodeBytes(decode::decodeBmp, c.bytes, request);
        EXPECT_EQ(d.failure, c.want) << c.name;
        EXPECT_EQ(d.sink.begins, 0) << c.name;
    }
}

namespace {

// The top byte is made unsigned before its shift, as 128 or more shifted by 24 would not fit in an
// int.
std::uint32_t le32(const Bytes& b, std::size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24; }

}  // namespace

TEST_F(ImageExportTest, BmpHeaderAndPixelOrder) {
    paintAndRender(ViewZx);
    ASSERT_TRUE(saveBmpFile({p.picture, render()}, dir.file("v.bmp")));
    const Bytes bmp = readBytes(dir.file("v.bmp"));
    // 512 * 384 * 3 + 54 bytes. A row of 1536 bytes is already a multiple of 4, so there is no
    // padding, and the fatal check keeps the fixed indexes below inside the file.
    ASSERT_EQ(bmp.size(), 589878u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    const std::pair<std::size_t, std::uint32_t> fields[] = {{2, 589878}, {6, 0}, {10, 54}, {14, 40}, {18, 512}, {22, 384},
                                                            {30, 0}, {34, 589824}, {38, 0}, {42, 0}, {46, 0}, {50, 0}};
    for (auto [at, value] : fields) EXPECT_EQ(le32(bmp, at), value) << "offset " << at;
    EXPECT_EQ(bmp[26] | bmp[27] << 8, 1);
    EXPECT_EQ(bmp[28] | bmp[29] << 8, 24);
    // Rows are written bottom up, so the first pixel after the header is the bottom left one and
    // the last three bytes of the file are the top right one.
    const Pixel bottomLeft = render().at(0, 383), topRight = render().at(511, 0);
    EXPECT_EQ(bmp[54], blueOf(bottomLeft));
    EXPECT_EQ(bmp[55], greenOf(bottomLeft));
    EXPECT_EQ(bmp[56], redOf(bottomLeft));
    EXPECT_EQ(bmp[589875], blueOf(topRight));
    EXPECT_EQ(bmp[589876], greenOf(topRight));
    EXPECT_EQ(bmp[589877], redOf(topRight));
}
