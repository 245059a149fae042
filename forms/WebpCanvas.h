#pragma once

#include <webp/demux.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "forms/Webp.h"
#include "imaging/PixelArea.h"
#include "pipeline/DecodeFailure.h"

// The frames of an animated WebP composed one after another on its canvas,
// as libwebp's own animation decoder composes them (the canvas starts
// transparent; a frame disposed to the background clears its rectangle to
// transparent before the next; a blended frame is drawn over what is below
// with libwebp's non-premultiplied rounding, except where the frame before
// was cleared, and an unblended one replaces it),
// but drawing only each frame's rectangle: a frame that changes a few pixels
// of a big canvas costs a few pixels' work. The still import's first frame
// and the animation's frames both come from here.
namespace decode {

class WebpCanvas {
public:
    // Over the whole file's bytes, which must outlive it.
    explicit WebpCanvas(const WebPData& data);
    ~WebpCanvas();
    WebpCanvas(const WebpCanvas&) = delete;
    WebpCanvas& operator=(const WebpCanvas&) = delete;

    // Damaged when the demuxer takes no animation or its canvas is empty.
    std::optional<DecodeFailure> failure() const { return failure_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int frameCount() const { return frameCount_; }
    // The canvas in bytes, before any frame is composed (the frames to
    // come will need as much again at most, for the largest frame).
    std::uint64_t canvasBytes() const { return std::uint64_t(width_) * std::uint64_t(height_) * 4; }

    bool hasMoreFrames() const { return next_ <= frameCount_; }
    // Composes the next frame: its display time in milliseconds, and the
    // area of the canvas it may have changed.
    struct Composed {
        int duration = 0;
        imaging::PixelArea changed;
    };
    std::optional<DecodeFailure> composeNext(Composed& composed);
    // R G B A bytes, straight alpha, rows of width() * 4; valid until the next frame.
    const std::uint8_t* pixels() const { return canvas_.data(); }

private:
    void draw(const WebPIterator& frame, const imaging::PixelArea& area, bool blend);

    WebpDemux demux_;
    std::optional<DecodeFailure> failure_;
    int width_ = 0, height_ = 0, frameCount_ = 0;
    int next_ = 1;  // the demuxer counts frames from 1
    std::vector<std::uint8_t> canvas_;
    std::vector<std::uint8_t> frame_;  // the frame being drawn, decoded
    imaging::PixelArea disposeArea_;   // cleared before the next frame
    // Of the frame before: disposed to the background, whole, a key frame.
    bool disposedBefore_ = false, fullBefore_ = false, keyFrameBefore_ = false;
};

}  // namespace decode
