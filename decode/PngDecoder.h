#pragma once

#include <cstdio>
#include <optional>

#include "decode/DecodeFailure.h"
#include "decode/DecodeRequest.h"
#include "decode/RowSink.h"

// PNG through libpng, one row at a time (an interlaced file, whose passes
// need the whole picture, is gathered first within the library limit).
// 16-bit samples go on at full precision; a palette or a tRNS chunk becomes
// RGBA or grey with alpha, samples under 8 bits become 8. The transfer is
// sRGB unless a gAMA chunk without sRGB or iCCP states another than 1/2.2
// (which stands for sRGB); the
// orientation is the eXIf chunk's when it comes before the pixels. libpng's
// own limit of a million rows gives way to the request's pixel limit. A
// cut after the last row (a missing end chunk) loses nothing and is taken.
namespace decode {

[[nodiscard]] std::optional<DecodeFailure> decodePng(std::FILE* file, const DecodeRequest& request, RowSink& sink);

}  // namespace decode
