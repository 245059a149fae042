#pragma once

#include <cstdint>
#include <vector>

#include "imaging/Srgb8Image.h"

// A picture reduced once by a whole factor, for previews that must follow
// every change of the import choices at once however large the picture:
// each output pixel is the mean, in linear light and weighted by opacity,
// of a square of source pixels. The few rows and columns past the last
// whole square are left out. decode::PreviewSink makes it, of a file's rows
// or of a picture in memory alike.
namespace imaging {

struct ReducedCopy {
    std::vector<std::uint8_t> rgba;  // srgb8 R G B A, rows top to bottom
    int width = 0;
    int height = 0;
    int factor = 1;
    // Valid while this object lives.
    Srgb8Image view() const { return {rgba.data(), width, height, static_cast<std::ptrdiff_t>(width) * 4, PixelRgba}; }
};

}  // namespace imaging
