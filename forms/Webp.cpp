/*
 * Reads a WebP file into memory, checks it against the request's limits and hands its rows to a
 * sink. decodeWebp loads the bytes through readWebpFile; decodeBytes then finds the picture's
 * features, orientation and reduction before any pixel is decoded. An animation gives its first
 * composed frame at full size, while a still is decoded by libwebp, at a reduced size where
 * webpReduction allows it. The sink's begin is called only once the pixels are complete, so a
 * failure returned before that leaves the sink untouched.
 */
#include "forms/Webp.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "forms/Exif.h"
#include "forms/WebpCanvas.h"
#include "pipeline/Orientation.h"

namespace decode {

namespace {

// The RIFF header every WebP file starts with:
//   0  4 bytes  "RIFF"
//   4  4 bytes  little-endian size of the rest of the file
//   8  4 bytes  "WEBP"
constexpr std::size_t RiffHeaderSize = 12;
constexpr std::size_t RiffSizeLeavesOut = 8;  // "RIFF" and the size itself

std::uint32_t littleEndian32(const std::uint8_t* b) {
    return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
}

std::optional<long> fileSize(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return std::nullopt;
    const long size = std::ftell(file);
    // Back to the start, as the header is read from the current position.
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) return std::nullopt;
    return size;
}

}  // namespace

void WebpDemuxCloser::operator()(WebPDemuxer* demux) const { WebPDemuxDelete(demux); }

std::optional<DecodeFailure> readWebpFile(std::FILE* file, std::uint64_t maxBytes, std::vector<std::uint8_t>& bytes) {
    const std::optional<long> size = fileSize(file);
    if (!size) return DecodeCannotRead;
    std::uint8_t header[RiffHeaderSize];
    // A file shorter than the header is no picture; only a real read error counts as unreadable.
    if (std::fread(header, 1, RiffHeaderSize, file) != RiffHeaderSize) return std::ferror(file) ? DecodeCannotRead : DecodeNotPicture;
    if (!signedBy(WebpSignatures, header, RiffHeaderSize)) return DecodeNotPicture;
    // The sum is made in 64 bits, so a size field near its maximum cannot wrap. A field of 92
    // states a file of 100 bytes; bytes after those are left unread, and a file shorter than
    // stated is damaged.
    const std::uint64_t stated = std::uint64_t{littleEndian32(header + 4)} + RiffSizeLeavesOut;
    if (stated < RiffHeaderSize || stated > static_cast<std::uint64_t>(*size)) return DecodeDamaged;
    if (maxBytes != 0 && stated > maxBytes) return DecodeTooLarge;
    bytes.resize(static_cast<std::size_t>(stated));
    // The header has already been taken from the stream, so it is copied in and only the rest is
    // read.
    std::memcpy(bytes.data(), header, RiffHeaderSize);
    const std::size_t rest = bytes.size() - RiffHeaderSize;
    if (std::fread(bytes.data() + RiffHeaderSize, 1, rest, file) != rest) return DecodeCannotRead;
    return std::nullopt;
}

// The demuxer points into the data without copying it, so the bytes must outlive the handle.
WebpDemux openWebpDemux(const WebPData& data) { return WebpDemux(WebPDemux(&data)); }

}  // namespace decode

namespace decode {

namespace {

// What libwebp holds besides its output, per pixel of the stored picture: a
// lossless picture is decoded whole into 32-bit pixels, a lossy one's alpha
// plane whole into bytes; an animation takes its RGBA canvas and at most as
// much again for the frame drawn on it (WebpCanvas.h).
constexpr std::uint64_t LosslessBytesPerPixel = 4;
constexpr std::uint64_t AlphaPlaneBytesPerPixel = 1;
constexpr std::uint64_t AnimationBytesPerPixel = 2 * 4;
constexpr int LosslessFormat = 2;  // WebPBitstreamFeatures::format

// The orientation its EXIF chunk gives, 1 without one.
int orientationOf(const WebPDemuxer* demux) {
    // The flag in the file's features is asked first, so a picture that declares no EXIF is
    // upright without a search for the chunk.
    if ((WebPDemuxGetI(demux, WEBP_FF_FORMAT_FLAGS) & EXIF_FLAG) == 0) return 1;
    WebPChunkIterator chunk;
    if (!WebPDemuxGetChunk(demux, "EXIF", 1, &chunk)) return 1;
    const int orientation = exifOrientation(chunk.chunk.bytes, chunk.chunk.size);
    WebPDemuxReleaseChunkIterator(&chunk);
    return orientation;
}

void handOn(const std::uint8_t* rows, int stride, bool alpha, int height, RowSink& sink) {
    // Rows are stepped by the stride, which may be wider than the pixels of a row.
    for (int y = 0; y < height; ++y)
        sink.row(y, {rows + static_cast<std::ptrdiff_t>(y) * stride, alpha ? SamplesRgba8 : SamplesRgb8});
}

std::optional<DecodeFailure> decodeAnimated(const WebPData& data, PictureShape shape, RowSink& sink) {
    WebpCanvas canvas(data);
    if (auto failure = canvas.failure()) return failure;
    WebpCanvas::Composed first;
    if (auto failure = canvas.composeNext(first)) return failure;
    // The shape comes in with only its orientation set; the size is the canvas's, not that of a
    // single frame.
    shape.width = canvas.width();
    shape.height = canvas.height();
    sink.begin(shape);
    handOn(canvas.pixels(), shape.width * 4, true, shape.height, sink);
    return std::nullopt;
}

struct OutputFreer {
    void operator()(WebPDecBuffer* output) const { WebPFreeDecBuffer(output); }
};

// The bytes libwebp allocates for a picture: its output at the size decoded
// and what it holds inside.
std::uint64_t libraryBytes(const WebPBitstreamFeatures& features, int reduction) {
    const std::uint64_t stored = std::uint64_t(features.width) * std::uint64_t(features.height);
    if (features.has_animation) return stored * AnimationBytesPerPixel;
    const std::uint64_t outputWidth = std::uint64_t(features.width + reduction - 1) / std::uint64_t(reduction);
    const std::uint64_t outputHeight = std::uint64_t(features.height + reduction - 1) / std::uint64_t(reduction);
    // A lossy 4000 by 3000 picture with alpha, reduced by 4, takes 1000 * 750 * 4 = 3,000,000
    // bytes of output and 12,000,000 for its alpha plane. The inner buffers count at the stored
    // size, since reduction shrinks only the output.
    const std::uint64_t output = outputWidth * outputHeight * (features.has_alpha ? 4 : 3);
    if (features.format == LosslessFormat) return output + stored * LosslessBytesPerPixel;
    return output + (features.has_alpha ? stored * AlphaPlaneBytesPerPixel : 0);
}

std::optional<DecodeFailure> decodeStill(const WebPData& data, const WebPBitstreamFeatures& features, int reduction,
                                         PictureShape shape, RowSink& sink) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return DecodeDamaged;
    if (reduction > 1) {
        config.options.use_scaling = 1;
        // Rounded up as in libraryBytes, so that the estimate fits the decoded size and no side
        // becomes 0: 1001 pixels reduced by 8 give 126.
        config.options.scaled_width = (features.width + reduction - 1) / reduction;
        config.options.scaled_height = (features.height + reduction - 1) / reduction;
    }
    const bool alpha = features.has_alpha != 0;
    config.output.colorspace = alpha ? MODE_RGBA : MODE_RGB;
    // Frees the pixels libwebp allocates on every way out, after a failed decode too. It is
    // declared after config, so it runs while config still exists.
    const std::unique_ptr<WebPDecBuffer, OutputFreer> output(&config.output);
    if (WebPDecode(data.bytes, data.size, &config) != VP8_STATUS_OK) return DecodeDamaged;
    const WebPRGBABuffer& rgba = config.output.u.RGBA;
    shape.width = config.output.width;
    shape.height = config.output.height;
    sink.begin(shape);
    handOn(rgba.rgba, rgba.stride, alpha, shape.height, sink);
    return std::nullopt;
}

std::optional<DecodeFailure> decodeBytes(const WebPData& data, const DecodeRequest& request, RowSink& sink) {
    WebPBitstreamFeatures features;
    // The features come from the headers alone, so the pixel limit is applied before memory for
    // the pixels is taken.
    if (WebPGetFeatures(data.bytes, data.size, &features) != VP8_STATUS_OK) return DecodeDamaged;
    const std::uint64_t pixels = std::uint64_t(features.width) * std::uint64_t(features.height);
    if (request.maxPixels != 0 && pixels > request.maxPixels) return DecodeTooLarge;
    const WebpDemux demux = openWebpDemux(data);
    if (!demux) return DecodeDamaged;
    PictureShape shape;
    shape.orientation = orientationOf(demux.get());
    // An animation is composed at its full size, so no reduction may lower its memory estimate.
    const int reduction = features.has_animation ? 1 : webpReduction(features.width, features.height, shape.orientation, request);
    if (request.maxLibraryBytes != 0 && libraryBytes(features, reduction) > request.maxLibraryBytes) return DecodeTooLarge;
    if (features.has_animation) return decodeAnimated(data, shape, sink);
    return decodeStill(data, features, reduction, shape, sink);
}

}  // namespace

int webpReduction(int width, int height, int orientation, const DecodeRequest& request) {
    // The minimums refer to the picture as shown, so the sides are compared after the orientation
    // is applied.
    const PictureSize upright = uprightSize({width, height}, orientation);
    if (request.minimumWidth <= 0 && request.minimumHeight <= 0) return 1;
    // The largest factor is tried first, and both sides must still reach their minimum. For an
    // upright size of 4000 by 3000 and a minimum width of 900, 8 gives 500 and fails, 4 gives 1000
    // and is taken. Division rounds down here while decoding rounds up, so the result is never
    // smaller than asked.
    for (int factor : {8, 4, 2})
        if (upright.width / factor >= request.minimumWidth && upright.height / factor >= request.minimumHeight) return factor;
    return 1;
}

std::optional<DecodeFailure> decodeWebp(std::FILE* file, const DecodeRequest& request, RowSink& sink) {
    try {
        std::vector<std::uint8_t> bytes;
        if (auto failure = readWebpFile(file, request.maxLibraryBytes, bytes)) return failure;
        return decodeBytes({bytes.data(), bytes.size()}, request, sink);
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported like an exceeded limit, so the exception does not
        // reach the caller.
        return DecodeTooLarge;
    }
}

}  // namespace decode
