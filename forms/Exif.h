#pragma once

#include <cstddef>
#include <cstdint>

// The one EXIF field a picture decoder needs: how the stored rows are turned
// to stand upright. The block is read strictly and never past its end; an
// orientation outside 1..8, a tag of the wrong type, or any structure that
// does not fit inside the block counts as no orientation at all.
namespace decode {

// `bytes` is an EXIF block from its TIFF header on ("II*\0" or "MM\0*"),
// optionally behind the "Exif\0\0" that starts a JPEG's APP1 segment.
// Returns the Orientation tag of the first directory, 1 when it is absent
// or anything is malformed.
[[nodiscard]] int exifOrientation(const std::uint8_t* bytes, std::size_t size);

}  // namespace decode
