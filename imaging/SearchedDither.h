#pragma once

#include "imaging/HoldColors.h"
#include "imaging/Match.h"

// Step 4 of import, the other choice: the cells that look best from a
// distance. A picture of 32 x 24 cells is seen as a whole; its cells are
// chosen so that, blurred as blurCells blurs, they come nearest to the
// blurred cell averages (a direct binary search, as halftoning calls it).
namespace imaging {

// What the search lowers: strength times the mean OKLab distance between
// the blurred mixes and the blurred averages, plus (1 - strength) times the
// mean distance cell by cell. Pad-bar cells count as they show.
double searchedError(const CellAverages& cells, const MixColors& mixes, const CellIndices& chosen, float strength);

// Starts from cells placed one by one in serpentine order for the blurred
// look and changes one cell at a time to the mix that lowers that error
// most, or exchanges two neighbours, pass after pass, until no single change
// lowers it: a local optimum, the same on every run, and never further than
// diffusion at the same strength. strength 0 gives the undithered cells.
// Pad-bar cells keep padIndex.
//
// With held.previous, for the frames of an animation: the same search
// started from the cells shown before, where a change must lower the summed
// error by more than half of held.hold (an OKLab distance), so that noise
// on a still picture changes nothing while what moves is followed; where
// the held cells come out more than 4 % further than the frame's own
// search, the frame's own.
CellIndices searchCells(const CellAverages& cells, const MixColors& mixes, int padIndex, float strength,
                        HeldCells held = {});

}  // namespace imaging
