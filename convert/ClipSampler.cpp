#include "convert/ClipSampler.h"

#include <algorithm>
#include <cmath>

#include "model/Palette.h"
#include "tape/AnimationTape.h"

namespace {

// Frame times are sums of delays; a tape time equal to a frame's end belongs to the next frame.
constexpr double Epsilon = 1e-9;
// More tape frames than this are counted as this many: far past any tape, and exact in a double.
constexpr double ManyFrames = 1e15;

CellBytes attributesOf(const imaging::CellIndices& indices) {
    CellBytes bytes{};
    for (std::size_t k = 0; k < zx::CellCount; ++k) bytes[k] = palette::attributeOf(indices[k]);
    return bytes;
}

}  // namespace

ClipSampler::ClipSampler(int fps, ClipCut cut, decode::FrameConverter& converter, TapeFrames& out)
    : fps_(fps), cut_(cut), converter_(converter), out_(out), before_(out.count) {}

// The tape frames due before `seconds` (the end of --duration included):
// those i with start + i / fps < seconds.
long long ClipSampler::framesBefore(double seconds) const {
    double frames = std::ceil((seconds - Epsilon - cut_.start) * fps_);
    if (cut_.duration >= 0) frames = std::min(frames, std::ceil((cut_.duration - Epsilon) * fps_));
    if (!(frames < ManyFrames)) frames = ManyFrames;  // NaN too
    return static_cast<long long>(std::max(frames, 0.0));
}

moving::FrameNeed ClipSampler::begin(const moving::ClipInfo& info) {
    if (fps_ <= 0) {
        const double own = info.framesPerSecond > 0 ? std::round(info.framesPerSecond) : 10;
        fps_ = static_cast<int>(std::clamp(own, double(MinFramesPerSecond), double(MaxFramesPerSecond)));
    }
    if (info.seconds > 0) length_ = framesBefore(info.seconds);
    // Counted, not decoded, when no tape holds that many.
    if (length_ > 0 && before_ + static_cast<std::size_t>(length_) > out_.most) {
        out_.count = before_ + static_cast<std::size_t>(length_);
        out_.sampled = false;
        return moving::FrameStop;
    }
    return done() ? moving::FrameStop : moving::FrameTake;
}

bool ClipSampler::done() const {
    return cut_.duration >= 0 && static_cast<double>(made_) / fps_ >= cut_.duration - Epsilon;
}

// No tape holds what came so far: the count says how many the clip has in
// all when its length is known, and that there are more when not.
moving::FrameNeed ClipSampler::stop() {
    if (length_ >= 0) out_.count = std::max(out_.count, before_ + static_cast<std::size_t>(length_));
    else out_.countComplete = false;
    return moving::FrameStop;
}

moving::FrameNeed ClipSampler::wants(moving::FrameTime time) {
    if (done()) return moving::FrameStop;
    if (out_.overflowing()) return stop();
    return time.end <= tapeTime(made_) + Epsilon ? moving::FrameSkip : moving::FrameTake;
}

void ClipSampler::frame(const imaging::Srgb8Image& image, moving::FrameTime time) {
    const decode::ConvertedFrame cells = converter_.convert(image, time.changed);
    // At least once: a frame that starts after the tape time due shows in its place.
    const long long repeats = std::max(framesBefore(time.end) - made_, 1LL);
    out_.add(attributesOf(cells.shown), attributesOf(cells.exact), static_cast<std::size_t>(repeats));
    made_ += repeats;
}
