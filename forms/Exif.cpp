#include "forms/Exif.h"

#include <cstring>

namespace decode {

namespace {

// What a JPEG's APP1 segment puts before the TIFF header.
constexpr char JpegPrefix[] = {'E', 'x', 'i', 'f', 0, 0};

// The TIFF header:
//   0  2 bytes  byte order, "II" little-endian or "MM" big-endian
//   2  2 bytes  42 in that order
//   4  4 bytes  offset of the first directory, from the header's start
constexpr std::size_t HeaderSize = 8;
constexpr std::uint16_t TiffMagic = 42;

// A directory: a 2-byte entry count, the entries, a 4-byte offset of the next.
// Each entry:
//   0  2 bytes  tag
//   2  2 bytes  type (3: SHORT, 16 bits)
//   4  4 bytes  count of values
//   8  4 bytes  the value itself when it fits in 4 bytes (left-justified), else its offset
constexpr std::size_t CountSize = 2;
constexpr std::size_t EntrySize = 12;
constexpr std::size_t NextLinkSize = 4;
constexpr std::uint16_t OrientationTag = 0x0112;
constexpr std::uint16_t TypeShort = 3;

constexpr int Upright = 1;

class ByteOrder {
public:
    ByteOrder(const std::uint8_t* bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}
    std::uint16_t u16(std::size_t at) const {
        const unsigned a = bytes_[at], b = bytes_[at + 1];
        return static_cast<std::uint16_t>(bigEndian_ ? a << 8 | b : b << 8 | a);
    }
    std::uint32_t u32(std::size_t at) const {
        const std::uint32_t high = u16(at), low = u16(at + 2);
        return bigEndian_ ? high << 16 | low : low << 16 | high;
    }

private:
    const std::uint8_t* bytes_;
    bool bigEndian_;
};

// The orientation in the entry at `at`, or Upright when the entry is not a
// single SHORT of 1..8.
int orientationEntry(const ByteOrder& order, std::size_t at) {
    if (order.u16(at + 2) != TypeShort || order.u32(at + 4) != 1) return Upright;
    const int value = order.u16(at + 8);
    return value >= 1 && value <= 8 ? value : Upright;
}

int tiffOrientation(const std::uint8_t* bytes, std::size_t size) {
    if (size < HeaderSize) return Upright;
    const bool little = bytes[0] == 'I' && bytes[1] == 'I';
    const bool big = bytes[0] == 'M' && bytes[1] == 'M';
    if (!little && !big) return Upright;
    const ByteOrder order(bytes, big);
    if (order.u16(2) != TiffMagic) return Upright;
    const std::size_t directory = order.u32(4);
    if (directory < HeaderSize || directory > size || size - directory < CountSize) return Upright;
    const std::size_t entries = order.u16(directory);
    const std::size_t first = directory + CountSize;
    if (size - first < entries * EntrySize + NextLinkSize) return Upright;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t at = first + i * EntrySize;
        if (order.u16(at) == OrientationTag) return orientationEntry(order, at);
    }
    return Upright;
}

}  // namespace

int exifOrientation(const std::uint8_t* bytes, std::size_t size) {
    if (bytes == nullptr) return Upright;
    if (size >= sizeof JpegPrefix && std::memcmp(bytes, JpegPrefix, sizeof JpegPrefix) == 0)
        return tiffOrientation(bytes + sizeof JpegPrefix, size - sizeof JpegPrefix);
    return tiffOrientation(bytes, size);
}

}  // namespace decode
