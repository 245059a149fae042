#include "forms/WebpCanvas.h"

#include <webp/decode.h>

#include <algorithm>
#include <cstring>

namespace decode {

namespace {

// libwebp's blend of a pixel that is not opaque over the one below, in
// straight alpha with its integer rounding, so that the canvas is byte for
// byte what its own animation decoder composes.
void blendOver(const std::uint8_t* src, std::uint8_t* dst) {
    const std::uint32_t srcAlpha = src[3];
    if (srcAlpha == 0) return;
    const std::uint32_t dstAlpha = (dst[3] * (256 - srcAlpha)) >> 8;
    const std::uint32_t alpha = srcAlpha + dstAlpha;
    const std::uint32_t scale = (1u << 24) / alpha;
    for (int c = 0; c < 3; ++c) dst[c] = static_cast<std::uint8_t>(((src[c] * srcAlpha + dst[c] * dstAlpha) * scale) >> 24);
    dst[3] = static_cast<std::uint8_t>(alpha);
}

imaging::PixelArea clipped(const imaging::PixelArea& a, int width, int height) {
    const int left = std::clamp(a.left, 0, width), top = std::clamp(a.top, 0, height);
    return {left, top, std::clamp(a.left + a.width, left, width) - left, std::clamp(a.top + a.height, top, height) - top};
}

struct IteratorRelease {
    WebPIterator* iterator;
    ~IteratorRelease() { WebPDemuxReleaseIterator(iterator); }
};

}  // namespace

WebpCanvas::WebpCanvas(const WebPData& data) : demux_(openWebpDemux(data)) {
    if (!demux_) {
        failure_ = DecodeDamaged;
        return;
    }
    width_ = static_cast<int>(WebPDemuxGetI(demux_.get(), WEBP_FF_CANVAS_WIDTH));
    height_ = static_cast<int>(WebPDemuxGetI(demux_.get(), WEBP_FF_CANVAS_HEIGHT));
    frameCount_ = static_cast<int>(WebPDemuxGetI(demux_.get(), WEBP_FF_FRAME_COUNT));
    if (width_ <= 0 || height_ <= 0 || frameCount_ <= 0) failure_ = DecodeDamaged;
}

WebpCanvas::~WebpCanvas() = default;

std::optional<DecodeFailure> WebpCanvas::composeNext(Composed& composed) {
    if (failure_) return failure_;
    if (canvas_.empty()) canvas_.assign(static_cast<std::size_t>(canvasBytes()), 0);
    WebPIterator frame;
    if (!WebPDemuxGetFrame(demux_.get(), next_, &frame)) return DecodeDamaged;
    const IteratorRelease release{&frame};
    ++next_;
    // What the frame before left to be cleared.
    composed.changed = disposeArea_;
    for (int y = disposeArea_.top; y < disposeArea_.top + disposeArea_.height; ++y)
        std::memset(&canvas_[(std::size_t(y) * width_ + disposeArea_.left) * 4], 0, std::size_t(disposeArea_.width) * 4);
    if (frame.width <= 0 || frame.height <= 0 || !frame.complete) return DecodeDamaged;
    frame_.resize(std::size_t(frame.width) * std::size_t(frame.height) * 4);
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return DecodeDamaged;
    config.output.colorspace = MODE_RGBA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = frame_.data();
    config.output.u.RGBA.stride = frame.width * 4;
    config.output.u.RGBA.size = frame_.size();
    const VP8StatusCode status = WebPDecode(frame.fragment.bytes, frame.fragment.size, &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK || config.output.width != frame.width || config.output.height != frame.height)
        return DecodeDamaged;
    const imaging::PixelArea area = clipped({frame.x_offset, frame.y_offset, frame.width, frame.height}, width_, height_);
    const bool full = area == imaging::PixelArea{0, 0, width_, height_};
    // libwebp's key frames, drawn on a clear canvas without blending. Here
    // the canvas is clear already, or all of it is drawn over: the first
    // frame; a whole-canvas frame that does not blend; one after a frame
    // disposed to the background that was whole or itself a key frame.
    const bool keyFrame = frame.frame_num == 1 || ((!frame.has_alpha || frame.blend_method == WEBP_MUX_NO_BLEND) && full) ||
                          (disposedBefore_ && (fullBefore_ || keyFrameBefore_));
    draw(frame, area, !keyFrame && frame.blend_method == WEBP_MUX_BLEND);  // before disposeArea_ moves on
    disposeArea_ = frame.dispose_method == WEBP_MUX_DISPOSE_BACKGROUND ? area : imaging::PixelArea{};
    disposedBefore_ = frame.dispose_method == WEBP_MUX_DISPOSE_BACKGROUND;
    fullBefore_ = full;
    keyFrameBefore_ = keyFrame;
    composed.changed = imaging::unite(composed.changed, area);
    composed.duration = frame.duration;
    return std::nullopt;
}

void WebpCanvas::draw(const WebPIterator& frame, const imaging::PixelArea& area, bool blend) {
    for (int y = area.top; y < area.top + area.height; ++y) {
        const std::uint8_t* src = &frame_[(std::size_t(y - frame.y_offset) * frame.width + (area.left - frame.x_offset)) * 4];
        std::uint8_t* dst = &canvas_[(std::size_t(y) * width_ + area.left) * 4];
        if (!blend) {
            std::memcpy(dst, src, std::size_t(area.width) * 4);
            continue;
        }
        // What the frame before cleared is not blended but replaced, as libwebp does.
        const imaging::PixelArea& d = disposeArea_;
        const bool rowCleared = y >= d.top && y < d.top + d.height;
        for (int x = area.left; x < area.left + area.width; ++x, src += 4, dst += 4) {
            if (src[3] == 0xFF || (rowCleared && x >= d.left && x < d.left + d.width)) std::memcpy(dst, src, 4);
            else blendOver(src, dst);
        }
    }
}

}  // namespace decode
