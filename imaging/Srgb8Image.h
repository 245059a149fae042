#pragma once

#include <cstddef>
#include <cstdint>

// A decoded picture as the import reads it, without owning it: rows of 8-bit
// sRGB pixels in one of the byte layouts decoders hand out. Alpha, where
// there is one, is straight (not premultiplied).
namespace imaging {

enum PixelLayout {
    PixelRgb,   // R G B
    PixelRgbx,  // R G B, one byte unused
    PixelBgrx,  // B G R, one byte unused (0xffRRGGBB words, little-endian)
    PixelRgba,  // R G B A
    PixelBgra,  // B G R A (0xAARRGGBB words, little-endian)
    PixelGrey,  // one grey byte
    PixelIndexed,  // one byte, an index into the colour table
};

struct Srgb8Image {
    const std::uint8_t* pixels = nullptr;  // first byte of the top row
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;             // bytes from one row to the next
    PixelLayout layout = PixelRgb;
    const std::uint32_t* colors = nullptr;  // PixelIndexed: 0xAARRGGBB entries
    int colorCount = 0;
};

// Where each channel sits within a pixel's bytes; alpha -1 when opaque.
struct ChannelOffsets {
    int bytesPerPixel, red, green, blue, alpha;
};

constexpr ChannelOffsets channelOffsets(PixelLayout layout) {
    switch (layout) {
    case PixelRgbx: return {4, 0, 1, 2, -1};
    case PixelBgrx: return {4, 2, 1, 0, -1};
    case PixelRgba: return {4, 0, 1, 2, 3};
    case PixelBgra: return {4, 2, 1, 0, 3};
    case PixelGrey: return {1, 0, 0, 0, -1};
    case PixelIndexed: return {1, 0, 0, 0, 0};  // the table's entries have alpha
    case PixelRgb: break;
    }
    return {3, 0, 1, 2, -1};
}

}  // namespace imaging
