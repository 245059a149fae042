#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pipeline/DecodeFailure.h"
#include "pipeline/DecodeRequest.h"
#include "pipeline/RowSink.h"

// The one way in for a picture file: opened, told by its signature among
// the picture forms of the table of forms, checked against the limits and
// decoded by its form's reader into the sink. Running out of memory anywhere is a picture too
// large, never an abort; nothing reaches standard error.
namespace decode {

// What the import decodes at most: pixels of the picture as stored (a
// 16384 x 16384 one, or a 1 x 268 million one), and memory a library may
// take for its own use (a progressive JPEG's coefficients, an interlaced
// PNG, a lossless WebP's pixels).
inline constexpr std::uint64_t MostPixels = std::uint64_t{1} << 28;
inline constexpr std::uint64_t MostLibraryBytes = std::uint64_t{256} << 20;

// The import's request: the limits above; a JPEG or WebP decoded reduced
// while every cell keeps at least 8 x 8 pixels.
DecodeRequest importRequest();

[[nodiscard]] std::optional<DecodeFailure> decodePictureFile(const std::string& name, const DecodeRequest& request,
                                                             RowSink& sink);

}  // namespace decode
