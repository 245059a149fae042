#pragma once

#include <array>

#include "imaging/Adjustments.h"
#include "imaging/ColorSpaces.h"
#include "imaging/Fit.h"
#include "imaging/Srgb8Image.h"
#include "model/ZxScreen.h"

// Step 2 of import: every cell's colour as the exact area average, in linear
// light, of the source pixels it covers. A pixel on a cell edge counts with
// the part of it inside the cell.
namespace imaging {

struct CellAverages {
    std::array<LinearRgb, zx::CellCount> linear;  // cell order
    std::array<float, zx::CellCount> coverage;    // part of the cell the picture covers, 0..1
};

// The part of a cell the picture leaves uncovered (pad bars) and transparent
// pixels both show padLinear; the adjustments change the picture's pixels
// only, never the pad colour.
CellAverages averageCells(const Srgb8Image& image, const Placement& placement, LinearRgb padLinear,
                          const Adjustments& adjustments = {});

}  // namespace imaging
