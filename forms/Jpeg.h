#pragma once

#include <cstdio>
#include <optional>

#include "forms/Signature.h"

// JPEG through libjpeg-turbo, scanline by scanline. Where the request
// allows, the DCT itself decodes at 1/2, 1/4 or 1/8 of the size: the largest
// factor that keeps the upright picture its minimum size; the at most 7
// pixels past a whole multiple of the factor (right and bottom, as stored)
// are left out, so every pixel handed on is exactly a block's average. A
// file of more than one scan (progressive) keeps every coefficient of the
// picture in the library: that memory is computed from the header and
// checked against the limit before anything is allocated; such a file is
// read whole before its first row. Every warning of
// corrupt or missing data is a damaged picture, except bytes between
// segments and a file that lacks only its end marker after complete scans
// (every coefficient of every component to its last bit, baseline,
// progressive or in separate sequential scans), which lose nothing. Grey stays grey, CMYK (Adobe's inverted one too) becomes
// RGB; the orientation is the EXIF segment's.
namespace decode {

inline constexpr Signature JpegSignatures[] = {{"\xFF\xD8\xFF"}};  // start of image, then a marker
[[nodiscard]] std::optional<DecodeFailure> decodeJpeg(std::FILE* file, const DecodeRequest& request, RowSink& sink);

// The DCT reduction of a picture stored width x height: 1, 2, 4 or 8.
int jpegReduction(int width, int height, int orientation, const DecodeRequest& request);

}  // namespace decode
