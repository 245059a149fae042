#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

#include "pipeline/DecodeFailure.h"
#include "pipeline/RowSink.h"

// What the caller asks of a decoder. Every decoder of one form has the shape
//   [[nodiscard]] std::optional<DecodeFailure> decodeXxx(std::FILE* file, const DecodeRequest& request, RowSink& sink);
// reading the open file from its start. It checks the declared size and the
// memory its library will need against the limits before any pixel is
// decoded (DecodeTooLarge), calls sink.begin once and sink.row for every row,
// or fails with nothing more handed on than the rows before the failure. The
// library's own warnings and errors never reach standard error.
namespace decode {

struct DecodeRequest {
    // A decoder that can decode reduced (JPEG's DCT scaling, WebP's scaled
    // decode) may do so while the upright picture keeps at least this many
    // pixels each way; 0 asks for the full size.
    int minimumWidth = 0;
    int minimumHeight = 0;
    std::uint64_t maxPixels = 0;         // of the picture as stored, before any reduction
    std::uint64_t maxLibraryBytes = 0;   // what the library may allocate for its own use
};

}  // namespace decode
