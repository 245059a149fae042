#pragma once

#include "imaging/Diffusion.h"

// Error diffusion for the frames of an animation: the same serpentine
// Floyd-Steinberg pass as diffuseCells, but each cell's choice is held
// against the frame before (heldMix), and the error passed on is the one of
// the index kept. A still area thus chooses as it did before, passes on the
// same error as before and stays still; without the hold a change of one
// cell's choice would shift every cell after it and the noise would crawl.
namespace imaging {

CellIndices diffuseCellsHeld(const CellAverages& cells, const MixColors& mixes, int padIndex, float strength,
                             const CellIndices& previous, float hold);

}  // namespace imaging
