#include "convert/ClipSampler.h"

#include <algorithm>
#include <cmath>

#include "model/Palette.h"
#include "tape/AnimationTape.h"

namespace {

// Frame times are sums of delays; a tape time equal to a frame's end belongs to the next frame.
constexpr double Epsilon = 1e-9;

CellBytes attributesOf(const imaging::CellIndices& indices) {
    CellBytes bytes{};
    for (std::size_t k = 0; k < zx::CellCount; ++k) bytes[k] = palette::attributeOf(indices[k]);
    return bytes;
}

}  // namespace

ClipSampler::ClipSampler(int fps, ClipCut cut, decode::FrameConverter& converter, TapeFrames& out)
    : fps_(fps), cut_(cut), converter_(converter), out_(out) {}

moving::FrameNeed ClipSampler::begin(const moving::ClipInfo& info) {
    if (fps_ <= 0) {
        const double own = info.framesPerSecond > 0 ? std::round(info.framesPerSecond) : 10;
        fps_ = static_cast<int>(std::clamp(own, double(MinFramesPerSecond), double(MaxFramesPerSecond)));
    }
    return done() ? moving::FrameStop : moving::FrameTake;
}

bool ClipSampler::done() const {
    return cut_.duration >= 0 && static_cast<double>(made_) / fps_ >= cut_.duration - Epsilon;
}

moving::FrameNeed ClipSampler::wants(moving::FrameTime time) {
    if (done()) return moving::FrameStop;
    return time.end <= tapeTime(made_) + Epsilon ? moving::FrameSkip : moving::FrameTake;
}

void ClipSampler::frame(const imaging::Srgb8Image& image, moving::FrameTime time) {
    const decode::ConvertedFrame cells = converter_.convert(image, time.changed);
    const CellBytes shown = attributesOf(cells.shown), exact = attributesOf(cells.exact);
    // At least once: a frame that starts after the tape time due shows in its place.
    do {
        out_.add(shown, exact);
        ++made_;
    } while (!done() && tapeTime(made_) < time.end - Epsilon);
}
