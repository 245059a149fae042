#pragma once

#include "imaging/Match.h"

// Step 4 of import, optional: error diffusion over the 32 x 24 cells.
namespace imaging {

// Floyd-Steinberg weights in linear light, rows in serpentine order. What a
// cell asks for (its average plus the error it received) is clamped to the
// displayable 0..1, so error cannot pile up in saturated areas. strength
// 0..1 scales the error passed on; 0 gives matchCells' result. Pad-bar cells
// take padIndex and neither take nor pass error.
CellIndices diffuseCells(const CellAverages& cells, const MixColors& mixes, int padIndex, float strength);

// The same pass with another choice of mix for what a cell asks for: held
// against the frame before, a still area chooses as it did before, passes on
// the same error as before and stays still; without the hold a change of one
// cell's choice would shift every cell after it and the noise would crawl.
CellIndices diffuseCellsChoosing(const CellAverages& cells, const MixColors& mixes, int padIndex, float strength,
                                 MixChooser chooser);

}  // namespace imaging
