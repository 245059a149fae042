#pragma once

#include <optional>

#include "imaging/PixelArea.h"
#include "imaging/Srgb8Image.h"

// How an animation or video decoder hands on its frames: what the clip is
// once, then each frame's display time, and its pixels only when they are
// wanted. A decoder keeps one canvas and reuses it, so no more than one
// frame is ever held.
namespace moving {

// Seconds from the start of the clip over which a frame is on display: [start, end).
struct FrameTime {
    FrameTime() = default;
    FrameTime(double from, double to, std::optional<imaging::PixelArea> area = std::nullopt)
        : start(from), end(to), changed(area) {}
    double start = 0;
    double end = 0;
    // In frame(): every pixel that differs from the frame handed on before,
    // where the decoder knows it (an animation that draws a few pixels of a
    // big canvas), so that only those are converted again; nullopt: any may.
    std::optional<imaging::PixelArea> changed;
};

struct ClipInfo {
    int width = 0;                // of the frames handed on
    int height = 0;
    double framesPerSecond = 0;   // the source's own rate (of its most common delay where delays vary); 0 when unknown
    double seconds = 0;           // how long the whole clip lasts, where the file says before its frames are read; 0 when unknown
};

enum FrameNeed {
    FrameSkip,  // its pixels are not needed
    FrameTake,  // hand them on
    FrameStop,  // no later frame is needed either: stop decoding
};

class FrameSink {
public:
    virtual ~FrameSink() = default;
    // Once, before any frame. FrameStop ends the decode at once.
    virtual FrameNeed begin(const ClipInfo& info) = 0;
    // Each frame in display order: whether its pixels are needed.
    virtual FrameNeed wants(FrameTime time) = 0;
    // The pixels of a frame wants() took, valid during the call only.
    virtual void frame(const imaging::Srgb8Image& image, FrameTime time) = 0;
};

}  // namespace moving
