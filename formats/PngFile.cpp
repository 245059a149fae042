/*
 * Writes an image as PNG into a growing byte vector instead of a file. encodePng owns the vector
 * and writePng drives libpng, which hands its output piece by piece to appendToBuffer. On an error
 * the partly filled vector is dropped, so a caller sees a complete PNG or nullopt.
 */
#include "formats/PngFile.h"

#include <png.h>

#include <bit>
#include <csetjmp>

namespace {

// Called by libpng, perhaps many times for one image; the io pointer is the vector given to
// png_set_write_fn.
void appendToBuffer(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void noFlush(png_structp) {}

// libpng reports errors by longjmp; nothing with a destructor lives between
// setjmp and the calls that may jump.
bool writePng(const RgbImage& image, std::vector<std::uint8_t>& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendToBuffer, noFlush);
    info = png_create_info_struct(png);
    // png_error does not return: it jumps to the setjmp branch above, which frees the write
    // struct.
    if (!info) png_error(png, "no info struct");
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, RgbImage::Width, RgbImage::Height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Our 0xFFRRGGBB words: libpng drops the 0xFF byte and reorders the rest.
    if constexpr (std::endian::native == std::endian::little) {
        // On a little-endian machine the word 0xFFRRGGBB lies in memory as BB GG RR FF, hence blue
        // first and the filler after. A big-endian one holds FF RR GG BB, which needs only the
        // leading filler dropped.
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else {
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
    for (int y = 0; y < RgbImage::Height; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(image.row(y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encodePng(const RgbImage& image) {
    std::vector<std::uint8_t> out;
    out.reserve(64 * 1024);
    if (!writePng(image, out)) return std::nullopt;
    return out;
}
