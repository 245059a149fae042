#pragma once

#include <cstdio>
#include <optional>

#include "decode/DecodeFailure.h"
#include "decode/DecodeRequest.h"
#include "decode/RowSink.h"

// A still WebP through libwebp. The file is read whole by the one WebP
// opener (WebpFile.h), checked against the limits first; the orientation
// comes from its EXIF chunk. A still picture is decoded scaled by libwebp
// when the request allows, by the largest of 1/2, 1/4, 1/8 that keeps the
// upright picture at least its minimum size (as the JPEG DCT reduces), else
// at full size. An animated one gives its first frame composited on a
// canvas that starts transparent. Rows go on as straight RGB or RGBA.
namespace decode {

[[nodiscard]] std::optional<DecodeFailure> decodeWebp(std::FILE* file, const DecodeRequest& request, RowSink& sink);

// The reduction a still WebP of this stored size is decoded with: 1, 2, 4 or 8.
int webpReduction(int width, int height, int orientation, const DecodeRequest& request);

}  // namespace decode
