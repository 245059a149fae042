#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace decodetest {

// A TIFF-headed EXIF block written in either byte order, one field at a time.
class ExifBlock {
public:
    explicit ExifBlock(bool bigEndian) : big_(bigEndian) {
        bytes.push_back(big_ ? 'M' : 'I');
        bytes.push_back(big_ ? 'M' : 'I');
        u16(42);
    }
    void u16(unsigned v) {
        const std::uint8_t high = static_cast<std::uint8_t>(v >> 8), low = static_cast<std::uint8_t>(v);
        bytes.insert(bytes.end(), big_ ? std::initializer_list<std::uint8_t>{high, low}
                                       : std::initializer_list<std::uint8_t>{low, high});
    }
    void u32(std::uint32_t v) {
        if (big_) { u16(v >> 16); u16(v & 0xFFFF); } else { u16(v & 0xFFFF); u16(v >> 16); }
    }
    // A SHORT entry: its one value left-justified in the 4-byte field.
    void shortEntry(unsigned tag, unsigned value, std::uint32_t count = 1) {
        u16(tag);
        u16(3);
        u32(count);
        u16(value);
        u16(0);
    }
    void entry(unsigned tag, unsigned type, std::uint32_t count, std::uint32_t value) {
        u16(tag);
        u16(type);
        u32(count);
        u32(value);
    }
    std::vector<std::uint8_t> bytes;

private:
    bool big_;
};

inline constexpr unsigned Orientation = 0x0112;
inline constexpr unsigned ImageWidth = 0x0100;
inline constexpr unsigned Make = 0x010F;

// The usual block: the first directory right after the header, holding a
// width, a maker's name and the orientation, then the link to no next one.
inline std::vector<std::uint8_t> usualBlock(bool big, unsigned orientation) {
    ExifBlock b(big);
    b.u32(8);
    b.u16(3);
    b.shortEntry(ImageWidth, 640);
    b.entry(Make, 2, 6, 50);  // ASCII, kept elsewhere
    b.shortEntry(Orientation, orientation);
    b.u32(0);
    return b.bytes;
}

}  // namespace decodetest
