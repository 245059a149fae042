#pragma once

#include <cstddef>

#include "imaging/Match.h"

// Colours held over time: in an animation a cell keeps the index it had in
// the frame before unless another is nearer to what the new frame asks of
// it by more than a margin, so noise and small changes of the source do not
// make still areas flicker between two near mixes.
namespace imaging {

// The margin, an OKLab distance. Measured on clips of a photograph: it keeps
// a still picture with noise still and a slow pan within a few per cent of
// the per-frame optimum's error.
inline constexpr float DefaultHold = 0.02f;

// The mix for `want`: `previous` while it is at most `hold` further from it
// than the nearest mix, else the nearest. previous < 0: none.
int heldMix(Oklab want, const MixColors& mixes, int previous, float hold);

// matchCells with every cell held against the frame before.
CellIndices holdCells(const CellAverages& cells, const MixColors& mixes, int padIndex, const CellIndices& previous, float hold);

}  // namespace imaging
