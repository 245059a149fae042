#pragma once

#include <array>

#include "imaging/ColorSpaces.h"
#include "model/ZxScreen.h"

namespace imaging {

using CellColors = std::array<LinearRgb, zx::CellCount>;

// The cells seen slightly out of focus, as from a little further away: a
// 3 x 3 box blur in linear light (cells at the edge average the neighbours
// they have). Error diffusion is judged by how a picture looks this way.
CellColors blurCells(const CellColors& cells);

}  // namespace imaging
