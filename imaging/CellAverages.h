#pragma once

#include <array>

#include "imaging/ColorSpaces.h"
#include "model/ZxScreen.h"

// Step 2 of import: every cell's colour as the exact area average, in linear
// light, of the source pixels it covers (summed by CellSums.h). A pixel on a
// cell edge counts with the part of it inside the cell.
namespace imaging {

struct CellAverages {
    std::array<LinearRgb, zx::CellCount> linear;  // cell order
    // How much of the cell the picture's visible pixels cover, 0..1: 0 where
    // the cell is all pad bar or all transparent.
    std::array<float, zx::CellCount> coverage;
};

}  // namespace imaging
