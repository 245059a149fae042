// The plainest decode of a picture on its own library, for the goals of
// bench/decode_goals.sh to be measured against: every row read, nothing
// kept, nothing more.
//   murava_reference_decode png|gif|tiff|bmp FILE
#include <gif_lib.h>
#include <png.h>
#include <tiffio.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

int pngRows(const char* name) {
    std::FILE* file = std::fopen(name, "rb");
    if (!file) return 1;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handler given, libpng reports an error by jumping back here, so a failure in
    // the calls below becomes status 1.
    if (setjmp(png_jmpbuf(png))) return 1;
    png_init_io(png, file);
    // By default libpng refuses sides over a million pixels; this raises the limit to the largest
    // side the format allows.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_read_info(png, info);
    // Expands palettes to RGB, low-depth grey to 8 bits and a transparency chunk to alpha. The
    // update must follow before the row is sized: 100 pixels of a 4-bit palette take 50 bytes
    // packed but 300 as RGB.
    png_set_expand(png);
    png_read_update_info(png, info);
    std::vector<png_byte> row(png_get_rowbytes(png, info));
    for (png_uint_32 y = 0; y < png_get_image_height(png, info); ++y) png_read_row(png, row.data(), nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return 0;
}

int gifFrame(const char* name) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(name, &error);
    if (!gif) return 1;
    // Decodes all the images of the file into memory owned by gif. The result is saved first
    // because the file is closed on success and failure alike.
    const int ok = DGifSlurp(gif);
    DGifCloseFile(gif, &error);
    return ok == GIF_OK ? 0 : 1;
}

int tiffScanlines(const char* name) {
    TIFFSetWarningHandler(nullptr);
    TIFF* tiff = TIFFOpen(name, "r");
    if (!tiff) return 1;
    std::uint32_t height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    std::vector<unsigned char> row(static_cast<std::size_t>(TIFFScanlineSize64(tiff)));
    for (std::uint32_t y = 0; y < height; ++y) TIFFReadScanline(tiff, row.data(), y, 0);
    TIFFClose(tiff);
    return 0;
}

// A BMP has no library: this is only the read of its bytes, a floor that the
// goals show for information (a BMP's goal is against netpbm's bmptopnm).
int bmpRows(const char* name) {
    std::FILE* file = std::fopen(name, "rb");
    if (!file) return 1;
    std::vector<unsigned char> buffer(1 << 16);
    // A short read ends the loop: 150000 bytes arrive as 65536, 65536 and 18928. No header is
    // parsed, so this measures plain reading.
    while (std::fread(buffer.data(), 1, buffer.size(), file) == buffer.size()) {
    }
    std::fclose(file);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    if (!std::strcmp(argv[1], "png")) return pngRows(argv[2]);
    if (!std::strcmp(argv[1], "gif")) return gifFrame(argv[2]);
    if (!std::strcmp(argv[1], "tiff")) return tiffScanlines(argv[2]);
    if (!std::strcmp(argv[1], "bmp")) return bmpRows(argv[2]);
    return 2;
}
