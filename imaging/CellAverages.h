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
    // How much of the cell the picture's visible pixels cover, 0..1: 0 where
    // the cell is all pad bar or all transparent.
    std::array<float, zx::CellCount> coverage;
};

// The part of a cell the picture leaves uncovered (pad bars) and transparent
// pixels both show padLinear; the adjustments change the picture's pixels
// only, never the pad colour. The rows of a picture in memory go through
// the same cell sums (CellSums.h) as a decoder's.
CellAverages averageCells(const Srgb8Image& image, const Placement& placement, LinearRgb padLinear,
                          const Adjustments& adjustments = {});

}  // namespace imaging
