#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "forms/FormFunctions.h"
#include "forms/Signature.h"
#include "view/RgbImage.h"

// BMP by our own strict reader: the core (12-byte) and the 40, 52, 56, 108
// and 124-byte headers; 1, 4 and 8 bits a pixel through a palette, 16 and
// 32 through bit masks (5-5-5 and BGRx when there are none), 24 as BGR.
// Every size is checked against the others and against the file before a
// row is read: a palette that runs into the pixels, pixels that start or
// end past the file, a bit count that does not go with the compression are
// damage. Rows are read in file order; a bottom-up file says so by its
// orientation (4, mirrored top to bottom). RLE8 and RLE4 streams are read
// by decode/BmpRunLengths, their unset pixels transparent.
namespace decode {

inline constexpr Signature BmpSignatures[] = {{"BM"}};
[[nodiscard]] std::optional<DecodeFailure> decodeBmp(std::FILE* file, const DecodeRequest& request, RowSink& sink);

}  // namespace decode

// A 24-bit uncompressed BMP: rows bottom-up, blue-green-red, no colour table.
std::vector<std::uint8_t> encodeBmp(const RgbImage& image);

// The render image as a BMP.
[[nodiscard]] WriteResult saveBmpFile(const SaveSource& source, const std::string& name);
