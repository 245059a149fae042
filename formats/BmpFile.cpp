#include "formats/BmpFile.h"

namespace {

constexpr std::uint32_t HeaderSize = 14 + 40;
constexpr std::uint32_t RowSize = (RgbImage::Width * 3 + 3) / 4 * 4;  // padded to 4 bytes
constexpr std::uint32_t ImageSize = RowSize * RgbImage::Height;

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> encodeBmp(const RgbImage& image) {
    std::vector<std::uint8_t> out;
    out.reserve(HeaderSize + ImageSize);
    // file header
    out.push_back('B');
    out.push_back('M');
    put32(out, HeaderSize + ImageSize);  // file size
    put32(out, 0);                       // two reserved words
    put32(out, HeaderSize);              // offset of the pixel data
    // info header
    put32(out, 40);                      // its size
    put32(out, RgbImage::Width);
    put32(out, RgbImage::Height);        // positive: bottom row first
    put16(out, 1);                       // planes
    put16(out, 24);                      // bits per pixel
    put32(out, 0);                       // uncompressed
    put32(out, ImageSize);
    put32(out, 0);                       // horizontal resolution
    put32(out, 0);                       // vertical resolution
    put32(out, 0);                       // colours used
    put32(out, 0);                       // important colours
    out.resize(HeaderSize + ImageSize);  // padding bytes stay 0
    std::uint8_t* at = out.data() + HeaderSize;
    for (int y = RgbImage::Height - 1; y >= 0; --y, at += RowSize) {
        const Pixel* row = image.row(y);
        for (int x = 0; x < RgbImage::Width; ++x) {
            at[3 * x] = blueOf(row[x]);
            at[3 * x + 1] = greenOf(row[x]);
            at[3 * x + 2] = redOf(row[x]);
        }
    }
    return out;
}
