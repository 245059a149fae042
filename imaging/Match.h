#pragma once

#include <array>
#include <cstdint>

#include "imaging/CellAverages.h"
#include "imaging/MixColors.h"

// Step 3 of import: each cell to the mix nearest to it in OKLab.
namespace imaging {

using CellIndices = std::array<std::uint8_t, zx::CellCount>;

// The nearest of the 72 mixes; of equally near ones the lowest index. Never 72.
int nearestMix(Oklab color, const MixColors& mixes);

// Every cell its nearest mix: the per-cell optimum. Cells the picture does
// not touch at all (pad bars) take padIndex itself.
CellIndices matchCells(const CellAverages& cells, const MixColors& mixes, int padIndex);

}  // namespace imaging
