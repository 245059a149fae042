#include "forms/Tiff.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace decode {

namespace {

// The first four bytes of a TIFF: byte order, then 42 (classic) or 43
// (BigTIFF) in that order.
constexpr std::uint8_t Signatures[][4] = {
    {'I', 'I', 42, 0}, {'M', 'M', 0, 42}, {'I', 'I', 43, 0}, {'M', 'M', 0, 43},
};

// libtiff reads through these, on the caller's open file. The file is
// mapped only where libtiff's reads fail: its RGBA reader refuses an
// uncompressed tile it read itself (its buffer, rounded up to whole
// kilobytes, is taken for the tile's size).
struct Source {
    std::FILE* file;
    bool map;
};
std::FILE* fileOf(thandle_t source) { return static_cast<Source*>(source)->file; }

tmsize_t readProc(thandle_t source, void* buffer, tmsize_t size) {
    return static_cast<tmsize_t>(std::fread(buffer, 1, static_cast<std::size_t>(size), fileOf(source)));
}
tmsize_t writeProc(thandle_t, void*, tmsize_t) { return -1; }
toff_t seekProc(thandle_t source, toff_t offset, int whence) {
    if (offset > static_cast<toff_t>(INT64_MAX)) return static_cast<toff_t>(-1);
    if (fseeko(fileOf(source), static_cast<off_t>(offset), whence) != 0) return static_cast<toff_t>(-1);
    return static_cast<toff_t>(ftello(fileOf(source)));
}
int closeProc(thandle_t) { return 0; }  // the caller closes its file
toff_t sizeProc(thandle_t source) {
    std::FILE* f = fileOf(source);
    const off_t here = ftello(f);
    if (here < 0 || fseeko(f, 0, SEEK_END) != 0) return 0;
    const off_t size = ftello(f);
    fseeko(f, here, SEEK_SET);
    return size < 0 ? 0 : static_cast<toff_t>(size);
}
int mapProc(thandle_t source, void** base, toff_t* size) {
    const int fd = fileno(fileOf(source));
    struct stat status;
    if (!static_cast<Source*>(source)->map || fd < 0 || fstat(fd, &status) != 0 || status.st_size <= 0) return 0;
    void* mapped = mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED) return 0;
    *base = mapped;
    *size = static_cast<toff_t>(status.st_size);
    return 1;
}
void unmapProc(thandle_t, void* base, toff_t size) { munmap(base, static_cast<std::size_t>(size)); }

// libtiff's reports: an error marks the picture damaged, a warning is dropped.
// Returning 1 keeps them from libtiff's default handlers, which print.
int onError(TIFF*, void* failed, const char*, const char*, va_list) {
    *static_cast<bool*>(failed) = true;
    return 1;
}
int onWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct OptionsFreer {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};
struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

bool looksLikeTiff(std::FILE* file) {
    std::uint8_t start[4] = {};
    const bool read = std::fread(start, 1, sizeof start, file) == sizeof start;
    std::fseek(file, 0, SEEK_SET);
    return read && std::any_of(std::begin(Signatures), std::end(Signatures),
                               [&](const std::uint8_t(&s)[4]) { return std::memcmp(start, s, 4) == 0; });
}

// What the first directory says about the samples.
struct Layout {
    std::uint32_t width = 0, height = 0;
    std::uint16_t bits = 1, samples = 1, photometric = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG;
    std::uint16_t format = SAMPLEFORMAT_UINT, orientation = ORIENTATION_TOPLEFT;
    bool alpha = false, premultiplied = false;  // the first extra sample
    bool tiled = false;
    std::uint32_t rowsPerBand = 1;  // rows per strip, or of a row of tiles
};

void readAlpha(TIFF* tiff, Layout& layout) {
    std::uint16_t count = 0;
    std::uint16_t* kinds = nullptr;
    if (!TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &count, &kinds) || count == 0 || kinds == nullptr) return;
    // Like libtiff's RGBA reader: an extra sample of no stated kind is taken as associated alpha.
    layout.alpha = true;
    layout.premultiplied = kinds[0] != EXTRASAMPLE_UNASSALPHA;
}

Layout readLayout(TIFF* tiff) {
    Layout l;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &l.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &l.height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &l.bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &l.samples);
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &l.photometric))
        l.photometric = l.samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &l.planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &l.format);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &l.orientation);
    if (l.orientation < ORIENTATION_TOPLEFT || l.orientation > ORIENTATION_LEFTBOT) l.orientation = ORIENTATION_TOPLEFT;
    readAlpha(tiff, l);
    l.tiled = TIFFIsTiled(tiff) != 0;
    if (l.tiled) {
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &l.rowsPerBand);
    } else {
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &l.rowsPerBand);
    }
    l.rowsPerBand = std::clamp<std::uint32_t>(l.rowsPerBand, 1, std::max<std::uint32_t>(l.height, 1));
    return l;
}

// The colour samples before the extra ones: 1 for grey, 3 for RGB.
int colorSamples(const Layout& l) { return l.photometric == PHOTOMETRIC_RGB ? 3 : 1; }

bool scanlinesWill(const Layout& l) {
    const bool grey = l.photometric == PHOTOMETRIC_MINISBLACK || l.photometric == PHOTOMETRIC_MINISWHITE;
    const bool rgb = l.photometric == PHOTOMETRIC_RGB;
    return !l.tiled && l.planar == PLANARCONFIG_CONTIG && l.format == SAMPLEFORMAT_UINT && (l.bits == 8 || l.bits == 16) &&
           (grey || rgb) && l.samples >= colorSamples(l) + (l.alpha ? 1 : 0);
}

SampleLayout sampleLayout(const Layout& l) {
    const bool rgb = colorSamples(l) == 3;
    if (l.bits == 16) return rgb ? (l.alpha ? SamplesRgba16 : SamplesRgb16) : (l.alpha ? SamplesGreyAlpha16 : SamplesGrey16);
    return rgb ? (l.alpha ? SamplesRgba8 : SamplesRgb8) : (l.alpha ? SamplesGreyAlpha8 : SamplesGrey8);
}

// One pixel's samples into ours: white-is-zero grey turned round, the
// samples past colour and alpha left out, premultiplied colour made straight.
template <typename Sample>
void convertRow(const Layout& l, const Sample* in, Sample* out) {
    constexpr std::uint32_t Max = sizeof(Sample) == 1 ? 0xFF : 0xFFFF;
    const int colors = colorSamples(l);
    const int kept = colors + (l.alpha ? 1 : 0);
    for (std::uint32_t x = 0; x < l.width; ++x, in += l.samples, out += kept) {
        const std::uint32_t a = l.alpha ? in[colors] : Max;
        for (int c = 0; c < colors; ++c) {
            std::uint32_t v = in[c];
            if (l.photometric == PHOTOMETRIC_MINISWHITE) v = Max - v;
            if (l.premultiplied) v = a == 0 ? 0 : std::min<std::uint32_t>(Max, (v * Max + a / 2) / a);
            out[c] = static_cast<Sample>(v);
        }
        if (l.alpha) out[colors] = static_cast<Sample>(a);
    }
}

std::optional<DecodeFailure> readScanlines(TIFF* tiff, const Layout& l, const bool& failed, RowSink& sink) {
    const tmsize_t scanline = TIFFScanlineSize(tiff);
    if (scanline <= 0) return DecodeDamaged;
    // Held as 16-bit words, so 16-bit samples are aligned; 8-bit ones are read as bytes.
    const std::size_t words = static_cast<std::size_t>(l.width) * l.samples * (l.bits / 8) / 2 + 1;
    std::vector<std::uint16_t> in(std::max<std::size_t>(static_cast<std::size_t>(scanline) / 2 + 1, words));
    std::vector<std::uint16_t> out(static_cast<std::size_t>(l.width) * 4);
    const SampleLayout layout = sampleLayout(l);
    const bool asStored = l.samples == colorSamples(l) + (l.alpha ? 1 : 0) && l.photometric != PHOTOMETRIC_MINISWHITE &&
                          !l.premultiplied;
    for (std::uint32_t y = 0; y < l.height; ++y) {
        if (TIFFReadScanline(tiff, in.data(), y, 0) < 0 || failed) return DecodeDamaged;
        if (asStored) {
            sink.row(static_cast<int>(y), {in.data(), layout});  // already in one of our layouts
            continue;
        }
        if (l.bits == 16) {
            convertRow(l, in.data(), out.data());
        } else {
            convertRow(l, reinterpret_cast<const std::uint8_t*>(in.data()), reinterpret_cast<std::uint8_t*>(out.data()));
        }
        sink.row(static_cast<int>(y), {out.data(), layout});
    }
    return std::nullopt;
}

struct RgbaImageEnder {
    void operator()(TIFFRGBAImage* image) const { TIFFRGBAImageEnd(image); }
};

// libtiff's RGBA reader gives premultiplied ABGR words (R in the low byte).
void straightRgba(const std::uint32_t* in, std::uint32_t width, std::uint8_t* out) {
    for (std::uint32_t x = 0; x < width; ++x, out += 4) {
        const std::uint32_t p = in[x], a = TIFFGetA(p);
        const std::uint32_t rgb[3] = {TIFFGetR(p), TIFFGetG(p), TIFFGetB(p)};
        for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(a == 0 ? 0 : std::min<std::uint32_t>(255, (rgb[c] * 255 + a / 2) / a));
        out[3] = static_cast<std::uint8_t>(a);
    }
}

// A band (a strip, or a row of tiles) at a time, rows as stored: the reader
// is asked for the file's own orientation so it turns nothing.
std::optional<DecodeFailure> readRgba(TIFF* tiff, const Layout& l, const bool& failed, RowSink& sink) {
    char message[1024];
    if (!TIFFRGBAImageOK(tiff, message)) return DecodeDamaged;
    TIFFRGBAImage image;
    if (!TIFFRGBAImageBegin(&image, tiff, 1, message)) return DecodeDamaged;
    const std::unique_ptr<TIFFRGBAImage, RgbaImageEnder> ender(&image);
    image.req_orientation = l.orientation;
    // Left unfilled: a band is handed on only when the reader has filled it
    // whole, and pages are touched only as it does.
    const std::unique_ptr<std::uint32_t[]> band(new std::uint32_t[static_cast<std::size_t>(l.width) * l.rowsPerBand]);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(l.width) * 4);
    for (std::uint32_t top = 0; top < l.height; top += l.rowsPerBand) {
        const std::uint32_t rows = std::min(l.rowsPerBand, l.height - top);
        image.row_offset = static_cast<int>(top);
        image.col_offset = 0;
        if (!TIFFRGBAImageGet(&image, band.get(), l.width, rows) || failed) return DecodeDamaged;
        for (std::uint32_t y = 0; y < rows; ++y) {
            straightRgba(band.get() + static_cast<std::size_t>(y) * l.width, l.width, out.data());
            sink.row(static_cast<int>(top + y), {out.data(), SamplesRgba8});
        }
    }
    return std::nullopt;
}

// What decoding needs besides libtiff's own buffers, which its open options
// bound: a scanline of the file's samples and one of ours, or for the RGBA
// reader a band of 32-bit pixels and a row.
std::uint64_t ourBytes(const Layout& l, bool scanlines) {
    const std::uint64_t width = l.width;
    if (scanlines) return width * l.samples * (l.bits / 8) + width * 4 * (l.bits / 8);
    return width * l.rowsPerBand * 4 + width * 4;
}

std::optional<DecodeFailure> decodeOpen(TIFF* tiff, const bool& failed, const DecodeRequest& request, RowSink& sink) {
    const Layout l = readLayout(tiff);
    if (failed || l.width == 0 || l.height == 0) return DecodeDamaged;
    const bool scanlines = scanlinesWill(l);
    if ((request.maxPixels != 0 && std::uint64_t{l.width} * l.height > request.maxPixels) ||
        (request.maxLibraryBytes != 0 && ourBytes(l, scanlines) > request.maxLibraryBytes) ||
        l.width > static_cast<std::uint32_t>(INT32_MAX / 8) || l.height > static_cast<std::uint32_t>(INT32_MAX))
        return DecodeTooLarge;
    PictureShape shape;
    shape.width = static_cast<int>(l.width);
    shape.height = static_cast<int>(l.height);
    shape.orientation = l.orientation;
    sink.begin(shape);
    return scanlines ? readScanlines(tiff, l, failed, sink) : readRgba(tiff, l, failed, sink);
}

// An open TIFF and what its error handler marks.
struct OpenTiff {
    Source source{nullptr, false};
    bool failed = false;
    std::unique_ptr<TIFFOpenOptions, OptionsFreer> options;
    TiffHandle tiff;
};

bool open(OpenTiff& open, const DecodeRequest& request) {
    open.tiff.reset();
    open.failed = false;
    open.options.reset(TIFFOpenOptionsAlloc());
    if (!open.options) throw std::bad_alloc();
    TIFFOpenOptionsSetErrorHandlerExtR(open.options.get(), onError, &open.failed);
    TIFFOpenOptionsSetWarningHandlerExtR(open.options.get(), onWarning, nullptr);
    if (request.maxLibraryBytes != 0)
        TIFFOpenOptionsSetMaxSingleMemAlloc(open.options.get(),
                                            static_cast<tmsize_t>(std::min<std::uint64_t>(request.maxLibraryBytes, INT64_MAX)));
    if (std::fseek(open.source.file, 0, SEEK_SET) != 0) return false;
    open.tiff.reset(TIFFClientOpenExt("picture", open.source.map ? "r" : "rm", &open.source, readProc, writeProc, seekProc,
                                      closeProc, sizeProc, mapProc, unmapProc, open.options.get()));
    return open.tiff != nullptr;
}

bool uncompressedTiles(TIFF* tiff) {
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    return TIFFIsTiled(tiff) && compression == COMPRESSION_NONE;
}

}  // namespace

std::optional<DecodeFailure> decodeTiff(std::FILE* file, const DecodeRequest& request, RowSink& sink) {
    if (std::fseek(file, 0, SEEK_SET) != 0) return DecodeCannotRead;
    if (!looksLikeTiff(file)) return DecodeNotPicture;
    try {
        OpenTiff tiff;
        tiff.source = {file, false};
        if (!open(tiff, request)) return DecodeDamaged;
        if (uncompressedTiles(tiff.tiff.get())) {
            tiff.source.map = true;
            if (!open(tiff, request)) return DecodeDamaged;
        }
        return decodeOpen(tiff.tiff.get(), tiff.failed, request, sink);
    } catch (const std::bad_alloc&) {
        return DecodeTooLarge;
    }
}

}  // namespace decode

// The module's entry point, looked up by name (TiffEntryName).
extern "C" __attribute__((visibility("default"))) std::optional<DecodeFailure> muravaDecodeTiff1(
    std::FILE* file, const decode::DecodeRequest& request, decode::RowSink& sink) {
    return decode::decodeTiff(file, request, sink);
}
