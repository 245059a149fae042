#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "forms/Signature.h"

// TIFF through libtiff, the first picture of the file. Grey and RGB pictures
// of 8 or 16 bits a sample, interleaved and in strips, are read a scanline at
// a time at their own precision; every other kind libtiff can turn into RGBA
// (palettes, bilevel, YCbCr, CMYK, tiles, separate planes, ...) is read a
// strip or a row of tiles at a time through its RGBA reader. The Orientation
// tag is handed on; an associated (premultiplied) alpha is made straight.
// Any error of libtiff refuses the picture, its warnings are dropped, and
// nothing of either reaches standard error.
//
// libtiff (and through it Lerc, jbig, lzma, libdeflate) is linked into the
// module murava-tiff.so alone, which forms/TiffCalls.cpp opens on the first
// TIFF read (modules/ModuleLoader.h): nothing else maps them at start-up.
namespace decode {

inline constexpr char TiffModuleFile[] = "murava-tiff.so";
inline constexpr char TiffEntryName[] = "muravaDecodeTiff1";  // a Decoder

inline constexpr Signature TiffSignatures[] = {
    {std::string_view("II*\0", 4)},  // little-endian
    {std::string_view("MM\0*", 4)},  // big-endian
};
// Without the module: DecodeNoReader (loadTiffReader says why).
[[nodiscard]] std::optional<DecodeFailure> decodeTiff(std::FILE* file, const DecodeRequest& request, RowSink& sink);

// Loads the module now, as the first TIFF would (once a process). Empty
// when it is loaded, else why not, naming the file.
std::string loadTiffReader();

}  // namespace decode
