#include "forms/Jpeg.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

#include "forms/Exif.h"
#include "pipeline/Orientation.h"

namespace decode {

namespace {

constexpr int App1 = JPEG_APP0 + 1;
constexpr unsigned MostMarkerBytes = 0xFFFF;
constexpr std::size_t CoefficientBytes = sizeof(JCOEF) * DCTSIZE2;  // one 8 x 8 block

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    DecodeFailure failure = DecodeDamaged;
    bool damaged = false;    // a warning of corrupt or missing data
    bool endedEarly = false; // the file ended where the library wanted more (it supplies an end marker)
};

[[noreturn]] void onError(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    const int code = info->err->msg_code;
    error->failure = code == JERR_OUT_OF_MEMORY || code == JERR_VIRTUAL_BUG || code == JERR_NO_BACKING_STORE ||
                             code == JERR_IMAGE_TOO_BIG || code == JERR_WIDTH_OVERFLOW
                         ? DecodeTooLarge
                         : DecodeDamaged;
    std::longjmp(error->jump, 1);
}

// Level -1 is a warning; the others are traces. Nothing is printed.
void onMessage(j_common_ptr info, int level) {
    if (level >= 0) return;
    auto* error = reinterpret_cast<JpegError*>(info->err);
    const int code = info->err->msg_code;
    if (code == JWRN_JPEG_EOF)
        error->endedEarly = true;
    else if (code != JWRN_EXTRANEOUS_DATA)
        error->damaged = true;
}

void silent(j_common_ptr) {}

struct Decompress {
    jpeg_decompress_struct info{};
    ~Decompress() { jpeg_destroy_decompress(&info); }
};

int orientationOf(const jpeg_decompress_struct& info) {
    for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next)
        if (m->marker == App1 && m->data_length >= 6 && std::memcmp(m->data, "Exif\0\0", 6) == 0)
            return exifOrientation(m->data, m->data_length);
    return 1;
}

// What the library holds for a file of more than one scan: every
// component's coefficients for the whole picture.
std::uint64_t coefficientBytes(const jpeg_decompress_struct& info) {
    std::uint64_t bytes = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& comp = info.comp_info[c];
        const auto blocks = [&](JDIMENSION size, int factor, int most) {
            return (std::uint64_t(size) * std::uint64_t(factor) + std::uint64_t(most) * DCTSIZE - 1) / (std::uint64_t(most) * DCTSIZE);
        };
        // Rounded up to whole MCUs of the component, as the library allocates.
        const std::uint64_t across = blocks(info.image_width, comp.h_samp_factor, info.max_h_samp_factor) + comp.h_samp_factor;
        const std::uint64_t down = blocks(info.image_height, comp.v_samp_factor, info.max_v_samp_factor) + comp.v_samp_factor;
        bytes += across * down * CoefficientBytes;
    }
    return bytes;
}

// Which coefficients of which components the scans read so far hold to
// their last bit: a scan whose successive approximation ends at bit 0 (Al,
// always 0 in a sequential scan) completes coefficients Ss..Se of each of
// its components. A file cut cleanly between two scans decodes without a
// complaint of the library, short of the later scans; this tells it from
// one that lacks only its end marker.
class ScanCoverage {
public:
    void add(const jpeg_decompress_struct& info) {
        if (info.Al != 0 || info.Ss > info.Se) return;
        const int last = std::min(info.Se, DCTSIZE2 - 1);
        for (int i = 0; i < info.comps_in_scan; ++i) {
            const int c = info.cur_comp_info[i]->component_index;
            for (int k = info.Ss; k <= last; ++k) whole_[std::size_t(c)] |= std::uint64_t{1} << k;
        }
    }
    bool complete(const jpeg_decompress_struct& info) const {
        for (int c = 0; c < info.num_components; ++c)
            if (whole_[std::size_t(c)] != ~std::uint64_t{0}) return false;
        return true;
    }

private:
    std::array<std::uint64_t, MAX_COMPONENTS> whole_{};
};

// A file of several scans is read whole before its rows (in the library's
// buffered-image mode, which shows us each scan's header as it comes), then
// shown as its last scan left it.
bool readEveryScan(jpeg_decompress_struct& info, ScanCoverage& coverage) {
    for (;;) {
        switch (jpeg_consume_input(&info)) {
        case JPEG_REACHED_SOS: coverage.add(info); break;
        case JPEG_REACHED_EOI: return jpeg_start_output(&info, info.input_scan_number) == TRUE;
        case JPEG_SUSPENDED: return false;
        default: break;
        }
    }
}

// The file ended before its end marker: harmless when nothing the picture
// needs was missing. A single scan cut short says so by its coded data
// (a damage warning); a file of several must hold every coefficient whole.
bool endedWhole(const jpeg_decompress_struct& info, const JpegError& error, bool manyScans, const ScanCoverage& coverage) {
    return !error.endedEarly || !manyScans || coverage.complete(info);
}

// A CMYK pixel to RGB; Adobe's files store the inks inverted.
void cmykToRgb(const JSAMPLE* cmyk, std::uint8_t* rgb, int width, bool inverted) {
    for (int x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        const int k = inverted ? cmyk[3] : 255 - cmyk[3];
        for (int i = 0; i < 3; ++i) {
            const int ink = inverted ? cmyk[i] : 255 - cmyk[i];
            rgb[i] = static_cast<std::uint8_t>((ink * k + 127) / 255);
        }
    }
}

std::optional<DecodeFailure> readJpeg(Decompress& d, JpegError& error, std::FILE* file, const DecodeRequest& request,
                                      RowSink& sink, std::vector<JSAMPLE>& scanline, std::vector<std::uint8_t>& converted) {
    jpeg_decompress_struct& info = d.info;
    if (setjmp(error.jump)) return error.failure;
    jpeg_create_decompress(&info);
    if (request.maxLibraryBytes) info.mem->max_memory_to_use = static_cast<long>(request.maxLibraryBytes);
    jpeg_stdio_src(&info, file);
    jpeg_save_markers(&info, App1, MostMarkerBytes);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return DecodeDamaged;
    if (error.damaged) return DecodeDamaged;
    const int width = static_cast<int>(info.image_width), height = static_cast<int>(info.image_height);
    if (request.maxPixels && std::uint64_t(width) * std::uint64_t(height) > request.maxPixels) return DecodeTooLarge;
    const bool manyScans = jpeg_has_multiple_scans(&info);
    if (manyScans && request.maxLibraryBytes && coefficientBytes(info) > request.maxLibraryBytes) return DecodeTooLarge;
    ScanCoverage coverage;
    coverage.add(info);  // the first scan, whose header the library has just read
    info.buffered_image = manyScans;
    const int orientation = orientationOf(info);
    const int factor = jpegReduction(width, height, orientation, request);
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned>(factor);
    info.dct_method = JDCT_ISLOW;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : info.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_calc_output_dimensions(&info);
    const int outWidth = static_cast<int>(info.output_width), outHeight = static_cast<int>(info.output_height);
    // Only whole blocks of the factor: the partial one at each far edge is left out.
    const int keptWidth = factor > 1 ? width / factor : outWidth;
    const int keptHeight = factor > 1 ? height / factor : outHeight;
    if (keptWidth <= 0 || keptHeight <= 0 || keptWidth > outWidth || keptHeight > outHeight) return DecodeDamaged;
    scanline.resize(std::size_t(outWidth) * std::size_t(info.output_components));
    if (cmyk) converted.resize(std::size_t(outWidth) * 3);
    jpeg_start_decompress(&info);
    if (manyScans && !readEveryScan(info, coverage)) return DecodeDamaged;
    if (error.damaged || !endedWhole(info, error, manyScans, coverage)) return DecodeDamaged;
    PictureShape shape{keptWidth, keptHeight, orientation, {}};
    sink.begin(shape);
    const bool inverted = info.saw_Adobe_marker;
    for (int y = 0; y < keptHeight; ++y) {
        JSAMPROW row = scanline.data();
        if (jpeg_read_scanlines(&info, &row, 1) != 1) return DecodeDamaged;
        if (error.damaged) return DecodeDamaged;
        if (cmyk) {
            cmykToRgb(scanline.data(), converted.data(), keptWidth, inverted);
            sink.row(y, {converted.data(), SamplesRgb8});
        } else {
            sink.row(y, {scanline.data(), info.output_components == 1 ? SamplesGrey8 : SamplesRgb8});
        }
    }
    // The rows left out still have to be sound.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = scanline.data();
        if (jpeg_read_scanlines(&info, &row, 1) != 1) return DecodeDamaged;
    }
    if (error.damaged || !endedWhole(info, error, manyScans, coverage)) return DecodeDamaged;
    return std::nullopt;
}

}  // namespace

int jpegReduction(int width, int height, int orientation, const DecodeRequest& request) {
    if (request.minimumWidth <= 0 || request.minimumHeight <= 0) return 1;
    const PictureSize upright = uprightSize({width, height}, orientation);
    for (int factor : {8, 4, 2})
        if (upright.width / factor >= request.minimumWidth && upright.height / factor >= request.minimumHeight) return factor;
    return 1;
}

std::optional<DecodeFailure> decodeJpeg(std::FILE* file, const DecodeRequest& request, RowSink& sink) {
    try {
        JpegError error;
        Decompress d;
        d.info.err = jpeg_std_error(&error.manager);
        error.manager.error_exit = onError;
        error.manager.emit_message = onMessage;
        error.manager.output_message = silent;
        std::vector<JSAMPLE> scanline;
        std::vector<std::uint8_t> converted;
        return readJpeg(d, error, file, request, sink, scanline, converted);
    } catch (const std::bad_alloc&) {
        return DecodeTooLarge;
    }
}

}  // namespace decode
