#include "forms/Png.h"

#include <png.h>

#include <bit>
#include <cmath>
#include <csetjmp>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "forms/Exif.h"

namespace decode {

namespace {

// What went wrong inside libpng, kept for after its longjmp.
struct PngState {
    DecodeFailure failure = DecodeDamaged;
    std::jmp_buf jump;
};

// libpng says "out of memory" or that a chunk exceeds its allocation limit
// in these words; every other error is damage.
bool saysMemory(const char* message) {
    return message && (std::strstr(message, "memory") || std::strstr(message, "too large") || std::strstr(message, "exceeds"));
}

[[noreturn]] void onError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngState*>(png_get_error_ptr(png));
    state->failure = saysMemory(message) ? DecodeTooLarge : DecodeDamaged;
    std::longjmp(state->jump, 1);
}

void onWarning(png_structp, png_const_charp) {}  // warnings stay silent

// Every allocation of libpng goes through here and counts against the
// request's memory for the library: a chunk that claims gigabytes (libpng
// clears what it allocates for a text chunk) is refused, not allocated.
struct PngMemory {
    std::uint64_t limit = 0;  // 0: none
    std::uint64_t used = 0;
    bool refused = false;
};
constexpr std::size_t BlockHeader = alignof(std::max_align_t);  // holds the block's size

png_voidp allocate(png_structp png, png_alloc_size_t size) {
    auto* memory = static_cast<PngMemory*>(png_get_mem_ptr(png));
    if (memory->limit && (size > memory->limit || memory->used + size > memory->limit)) {
        memory->refused = true;
        return nullptr;
    }
    auto* block = static_cast<unsigned char*>(std::malloc(size + BlockHeader));
    if (!block) {
        memory->refused = true;
        return nullptr;
    }
    std::memcpy(block, &size, sizeof size);
    memory->used += size;
    return block + BlockHeader;
}

void release(png_structp png, png_voidp pointer) {
    if (!pointer) return;
    auto* memory = static_cast<PngMemory*>(png_get_mem_ptr(png));
    unsigned char* block = static_cast<unsigned char*>(pointer) - BlockHeader;
    png_alloc_size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    memory->used -= size;
    std::free(block);
}

struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

SampleLayout layoutOf(int channels, int bitDepth) {
    const bool deep = bitDepth == 16;
    switch (channels) {
    case 1: return deep ? SamplesGrey16 : SamplesGrey8;
    case 2: return deep ? SamplesGreyAlpha16 : SamplesGreyAlpha8;
    case 3: return deep ? SamplesRgb16 : SamplesRgb8;
    default: return deep ? SamplesRgba16 : SamplesRgba8;
    }
}

// The gAMA value 1 / 2.2 (stored as 45455) is what writers put beside the
// sRGB primaries when they mean sRGB without an sRGB chunk (ImageMagick,
// GIMP): read as the sRGB curve it stands for, as browsers do.
constexpr double SrgbLikeGamma = 0.45455;
constexpr double SameGamma = 0.0005;

Transfer transferOf(png_structp png, png_infop info) {
    if (png_get_valid(png, info, PNG_INFO_sRGB) || png_get_valid(png, info, PNG_INFO_iCCP)) return {};
    double gamma = 0;
    if (!png_get_gAMA(png, info, &gamma) || gamma <= 0.01 || gamma >= 100) return {};
    if (std::abs(gamma - SrgbLikeGamma) < SameGamma) return {};
    return {false, gamma};
}

int orientationOf(png_structp png, png_infop info) {
    png_uint_32 size = 0;
    png_bytep exif = nullptr;
    if (!png_get_eXIf_1(png, info, &size, &exif) || !exif) return 1;
    return exifOrientation(exif, size);
}

// The read itself, between libpng's setjmp and the caller's clean-up. Only
// plain values live in this frame across the longjmp.
std::optional<DecodeFailure> readPng(PngReader& r, PngState& state, std::FILE* file, const DecodeRequest& request,
                                     RowSink& sink, std::vector<png_byte>& rowBytes, std::vector<png_bytep>& rowPointers) {
    if (setjmp(state.jump)) return state.failure;
    png_init_io(r.png, file);
    png_set_user_limits(r.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    if (request.maxLibraryBytes) {
        png_set_chunk_malloc_max(r.png, request.maxLibraryBytes);
    }
    png_set_option(r.png, PNG_SKIP_sRGB_CHECK_PROFILE, PNG_OPTION_ON);
    png_read_info(r.png, r.info);
    const png_uint_32 width = png_get_image_width(r.png, r.info);
    const png_uint_32 height = png_get_image_height(r.png, r.info);
    if (width == 0 || height == 0) return DecodeDamaged;
    if (request.maxPixels && std::uint64_t(width) * height > request.maxPixels) return DecodeTooLarge;
    png_set_expand(r.png);  // palette and tRNS to channels, small grey depths to 8
    png_set_packing(r.png);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (png_get_bit_depth(r.png, r.info) == 16) png_set_swap(r.png);
#endif
    const int passes = png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    const int channels = png_get_channels(r.png, r.info);
    const int depth = png_get_bit_depth(r.png, r.info);
    const std::size_t stride = png_get_rowbytes(r.png, r.info);
    if (stride < std::size_t(width) * channels * (depth / 8)) return DecodeDamaged;
    PictureShape shape{static_cast<int>(width), static_cast<int>(height), orientationOf(r.png, r.info), transferOf(r.png, r.info)};
    const SampleLayout layout = layoutOf(channels, depth);
    if (passes > 1) {
        // Every pass adds pixels to rows seen before: the whole picture is held.
        const std::uint64_t whole = std::uint64_t(stride) * height + std::uint64_t(height) * sizeof(png_bytep);
        if (request.maxLibraryBytes && whole > request.maxLibraryBytes) return DecodeTooLarge;
        rowBytes.resize(stride * height);
        rowPointers.resize(height);
        for (png_uint_32 y = 0; y < height; ++y) rowPointers[y] = rowBytes.data() + stride * y;
        png_read_image(r.png, rowPointers.data());
        sink.begin(shape);
        for (png_uint_32 y = 0; y < height; ++y) sink.row(static_cast<int>(y), {rowPointers[y], layout});
        return std::nullopt;
    }
    rowBytes.resize(stride);
    sink.begin(shape);
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(r.png, rowBytes.data(), nullptr);
        sink.row(static_cast<int>(y), {rowBytes.data(), layout});
    }
    return std::nullopt;
}

}  // namespace

std::optional<DecodeFailure> decodePng(std::FILE* file, const DecodeRequest& request, RowSink& sink) {
    try {
        PngState state;
        PngMemory memory{request.maxLibraryBytes};
        PngReader r;
        r.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &state, onError, onWarning, &memory, allocate, release);
        if (!r.png) return DecodeTooLarge;
        r.info = png_create_info_struct(r.png);
        if (!r.info) return DecodeTooLarge;
        std::vector<png_byte> rowBytes;
        std::vector<png_bytep> rowPointers;
        const auto failure = readPng(r, state, file, request, sink, rowBytes, rowPointers);
        if (failure && memory.refused) return DecodeTooLarge;
        return failure;
    } catch (const std::bad_alloc&) {
        return DecodeTooLarge;
    }
}

}  // namespace decode

namespace {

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
    if (!info) png_error(png, "no info struct");
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, RgbImage::Width, RgbImage::Height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Our 0xFFRRGGBB words: libpng drops the 0xFF byte and reorders the rest.
    if constexpr (std::endian::native == std::endian::little) {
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
