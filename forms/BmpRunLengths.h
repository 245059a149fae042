#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

#include "pipeline/DecodeFailure.h"
#include "pipeline/RowSink.h"

// The pixels of an RLE8 or RLE4 BMP: a stream of two-byte codes from the
// pixel offset on, rows bottom-up as the uncompressed ones. A run may
// cover the row's padding, as the uncompressed row holds it (ImageMagick
// writes the padding so); pixels past the width are dropped. Pixels the
// stream never sets (past an end of line or of the bitmap, jumped by a
// delta) are transparent, as browsers show them. The whole stream is
// walked once before the first row is handed on, so a cut or lying one is
// damaged before any row: a run or delta past the padded row or the last
// row, or a stream that ends (the file does) before every row has ended.
// The size of the pixels in the header is not trusted.
namespace decode {

struct RunLengthLayout {
    int width = 0, height = 0;  // height > 0: compressed rows are stored bottom-up only
    int bits = 8;               // 8 (RLE8) or 4 (RLE4)
    const std::uint32_t* colors = nullptr;  // 256 entries 0xAARRGGBB; those past the palette transparent black
};

// Reads the stream from the file's current position; rows go to the sink
// as straight RGBA, after sink.begin(shape).
[[nodiscard]] std::optional<DecodeFailure> readRunLengths(std::FILE* file, const RunLengthLayout& layout,
                                                          const PictureShape& shape, RowSink& sink);

}  // namespace decode
