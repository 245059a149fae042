#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "imaging/CellAverages.h"
#include "imaging/MixColors.h"

// Step 3 of import: each cell to the mix nearest to it in OKLab.
namespace imaging {

using CellIndices = std::array<std::uint8_t, zx::CellCount>;

// The nearest of the 72 mixes; of equally near ones the lowest index. Never 72.
int nearestMix(Oklab color, const MixColors& mixes);

// A choice of mix for what a cell asks for: the nearest, or one held
// against the frame before (HoldColors.h).
struct MixChooser {
    int (*choose)(Oklab want, std::size_t cell, const void* context);
    const void* context;
};
MixChooser nearestChooser(const MixColors& mixes);

// Every cell the mix the chooser picks for its average: with nearestChooser
// the per-cell optimum. Cells the picture does not touch at all (pad bars)
// take padIndex itself.
CellIndices matchCells(const CellAverages& cells, int padIndex, MixChooser chooser);

}  // namespace imaging
