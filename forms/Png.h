#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "forms/FormFunctions.h"
#include "forms/Signature.h"
#include "view/RgbImage.h"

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

inline constexpr Signature PngSignatures[] = {{"\x89PNG\r\n\x1A\n"}};
[[nodiscard]] std::optional<DecodeFailure> decodePng(std::FILE* file, const DecodeRequest& request, RowSink& sink);

}  // namespace decode

// An 8-bit RGB PNG through libpng: filter None, compression level 9, and no
// chunk but IHDR, IDAT and IEND. Empty when libpng fails.
std::optional<std::vector<std::uint8_t>> encodePng(const RgbImage& image);

// The render image as a PNG. (In the browser encodePng is the page's.)
[[nodiscard]] inline WriteResult savePngFile(const SaveSource& source, const std::string& name) {
    const auto png = encodePng(source.renderImage);
    if (!png) return {WriteEncodingFailed};
    return writeFileSafely(name, *png);
}
