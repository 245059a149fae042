#pragma once

#include "imaging/Match.h"

// Step 4 of import, optional: error diffusion over the 32 x 24 cells.
namespace imaging {

// Floyd-Steinberg weights in linear light, rows in serpentine order. What a
// cell asks for (its average plus the error it received) is clamped to the
// displayable 0..1, so error cannot pile up in saturated areas, and the
// chooser picks its mix. strength 0..1 scales the error passed on; 0 gives
// matchCells' result. Pad-bar cells take padIndex and neither take nor pass
// error. Held against the frame before (HoldColors.h), a still area chooses
// as it did before, passes on the same error as before and stays still;
// without the hold a change of one cell's choice would shift every cell
// after it and the noise would crawl.
CellIndices diffuseCells(const CellAverages& cells, const MixColors& mixes, int padIndex, float strength, MixChooser chooser);

}  // namespace imaging
