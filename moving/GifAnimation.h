#pragma once

#include <optional>
#include <string>

#include "moving/FrameSink.h"
#include "pipeline/DecodeFailure.h"

// Every frame of a GIF as a browser shows it, read by the one GIF reader
// (forms/Gif.h, which a still import's first frame comes from too):
// each image drawn onto the logical screen over what the one before left
// (its disposal method: leave it, clear its rectangle to transparent, or
// restore what was under it), transparent pixels showing what is below. A
// frame is on display for its delay in hundredths of a second. Records are
// read one at a time; the canvas and the saved area are the only pixel
// buffers.
namespace moving {

// The largest canvas of an animation we compose, in pixels: 64 MB of RGBA,
// twice (the canvas and the area a frame may restore).
inline constexpr long long MaxAnimationPixels = 1LL << 24;

// The number of image records in the GIF, without decoding their pixels; nullopt when damaged or not a GIF.
[[nodiscard]] std::optional<int> gifFrameCount(const std::string& name);

[[nodiscard]] std::optional<DecodeFailure> decodeGifAnimation(const std::string& name, FrameSink& sink);

}  // namespace moving
