#pragma once

#include <optional>
#include <string>

#include "decode/DecodeFailure.h"
#include "moving/FrameSink.h"

// The frames of a video file (whatever FFmpeg's libraries read: mp4, mov,
// mkv, webm, avi, ...), one at a time: its best video stream decoded on one
// thread, and each frame the sink takes scaled by swscale, its colours by
// the stream's own matrix and range, to a small size that still gives every
// cell at least 8 x 8 pixels (at least 256 x 192 with the aspect ratio
// kept, never enlarged). Frame times count from the stream's first frame.
// Decoding starts at the key frame before `seekSeconds`; packets of frames
// that no other frame refers to (marked so by the container, or H.264
// pictures whose slices say so) are not decoded at all when the sink does
// not want them. The libraries' log never reaches standard error.
namespace moving {

inline constexpr int VideoMinimumWidth = 256;
inline constexpr int VideoMinimumHeight = 192;
// The largest frame we decode, in pixels: 8K UHD.
inline constexpr long long MaxVideoPixels = 7680LL * 4320;

// What the decode did: frames decoded, and packets left undecoded because
// nothing refers to them and the sink did not want their frames.
struct VideoCounts {
    long long decoded = 0;
    long long skipped = 0;
};

[[nodiscard]] std::optional<DecodeFailure> decodeVideoFrames(const std::string& name, double seekSeconds, FrameSink& sink,
                                                             VideoCounts* counts = nullptr);

}  // namespace moving
