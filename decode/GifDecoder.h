#pragma once

#include <cstdio>
#include <optional>

#include "decode/DecodeFailure.h"
#include "decode/DecodeRequest.h"
#include "decode/RowSink.h"

// GIF through giflib, record by record and row by row. A still import takes
// the first frame, placed on the logical screen as a browser shows it: the
// screen around the frame and the frame's transparent index are transparent,
// and a screen too small for the frame grows to hold it. Rows are handed on
// top to bottom as indices into the frame's colours (as RGBA when the screen
// around the frame needs an index that none is free to be); an interlaced
// frame is gathered first (one byte a pixel of the frame) so its rows still
// come in order. A frame whose
// data ends before its last pixel is damaged.
namespace decode {

[[nodiscard]] std::optional<DecodeFailure> decodeGif(std::FILE* file, const DecodeRequest& request, RowSink& sink);

}  // namespace decode
