#pragma once

#include <cstdint>
#include <vector>

#include "imaging/Srgb8Image.h"

// A picture reduced once by a whole factor, for previews that must follow
// every change of the import choices at once however large the picture:
// each output pixel is the mean, in linear light and weighted by opacity,
// of a square of source pixels. The few rows and columns past the last
// whole square are left out.
namespace imaging {

struct ReducedCopy {
    std::vector<std::uint8_t> rgba;  // srgb8 R G B A, rows top to bottom
    int width = 0;
    int height = 0;
    int factor = 1;
    Srgb8Image view() const;  // valid while this object lives
};

// The largest factor that keeps at least minimumWidth x minimumHeight
// pixels (1 for a picture already that small).
ReducedCopy reducedCopy(const Srgb8Image& image, int minimumWidth, int minimumHeight);

}  // namespace imaging
