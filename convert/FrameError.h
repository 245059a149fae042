#pragma once

#include <span>

#include "model/ZxScreen.h"

// How far the frames shown are from the frames converted exactly on their
// own: the mean OKLab distance per cell between how their attribute bytes
// look on a Spectrum. Diffused frames are compared as seen slightly out of
// focus (blurCells), as diffusion is judged: two dither patterns of one
// picture differ cell by cell but look alike.
[[nodiscard]] double meanFrameError(std::span<const CellBytes> shown, std::span<const CellBytes> exact, bool diffused);
