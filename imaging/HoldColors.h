#pragma once

#include <cstddef>

#include "imaging/Match.h"

// Colours held over time: in an animation a cell keeps the index it had in
// the frame before unless another is nearer to what the new frame asks of
// it by more than a margin, so noise and small changes of the source do not
// make still areas flicker between two near mixes.
namespace imaging {

// The margin, an OKLab distance, from bench/HoldSweep.cpp's clips of a
// photograph: from 0.015 on a still picture with noise of +-3 levels keeps
// every cell, with diffusion too (0.01 still changes 0.5 % a frame with it);
// a slow pan's error stays within 1.025 times the per-frame optimum's, and
// passes 1.05 only from about 0.03.
inline constexpr float DefaultHold = 0.015f;

// The mix for `want`: `previous` while it is at most `hold` further from it
// than the nearest mix, else the nearest. previous < 0: none.
int heldMix(Oklab want, const MixColors& mixes, int previous, float hold);

// The cells of the frame before and the margin they are held by.
struct HeldCells {
    const CellIndices* previous = nullptr;  // null: no frame before, every cell chosen afresh
    float hold = DefaultHold;
    // The frame's cells as chosen afresh, where the caller has them already
    // (a search compares against them rather than searching twice).
    const CellIndices* own = nullptr;
};

// Every cell's choice held (heldMix) against held.previous. The context
// lives in `context`, which must outlive the chooser.
struct HeldChoice {
    const MixColors* mixes;
    HeldCells held;
};
MixChooser heldChooser(const HeldChoice& context);

}  // namespace imaging
