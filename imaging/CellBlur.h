#pragma once

#include <array>

#include "imaging/ColorSpaces.h"
#include "model/ZxScreen.h"

namespace imaging {

using CellColors = std::array<LinearRgb, zx::CellCount>;

// The cells seen out of focus, as from a distance: a Gaussian of sigma one
// cell in linear light, weights exp(-d^2 / 2) for d = -3..3 normalised,
// along the rows and then the columns, the edge cells repeated beyond the
// grid. Dithers are judged by how a picture looks this way.
inline constexpr int BlurReach = 3;
CellColors blurCells(const CellColors& cells);

// How much of cell `from` goes into blurred cell `to` along one axis of
// `size` cells: the taps that land on it, the repeated edge included; 0
// beyond the reach. The 2-D share is the product of the two axes'.
float blurShare(int to, int from, int size);

}  // namespace imaging
