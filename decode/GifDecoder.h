#pragma once

#include <cstdio>
#include <optional>

#include "decode/DecodeFailure.h"
#include "decode/DecodeRequest.h"
#include "decode/RowSink.h"

// A still GIF: the first image of the one GIF reader (GifReader.h), on the
// logical screen as a browser shows it and as the first frame of its
// animation is: the screen around the image and the image's transparent
// index are transparent, and the image is clipped to the screen. Rows are
// handed on top to bottom as indices into the image's colours (as RGBA when
// the screen around the image needs an index that none is free to be). An
// image whose data ends before its last pixel is damaged.
namespace decode {

[[nodiscard]] std::optional<DecodeFailure> decodeGif(std::FILE* file, const DecodeRequest& request, RowSink& sink);

}  // namespace decode
