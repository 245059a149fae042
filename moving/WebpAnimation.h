#pragma once

#include <optional>
#include <string>

#include "moving/FrameSink.h"
#include "pipeline/DecodeFailure.h"

// Every frame of an animated WebP (a still one is one frame) as libwebp's
// animation decoder composes it on its canvas: blending, disposal and the
// frames' durations in milliseconds. The file is read whole by the one WebP
// opener (forms/Webp.h), as a still import reads it; the canvas is the
// decoder's one buffer.
namespace moving {

// The number of frames, without decoding them; nullopt when damaged or not a WebP.
[[nodiscard]] std::optional<int> webpFrameCount(const std::string& name);

[[nodiscard]] std::optional<DecodeFailure> decodeWebpAnimation(const std::string& name, FrameSink& sink);

}  // namespace moving
