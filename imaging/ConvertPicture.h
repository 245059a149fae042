#pragma once

#include "imaging/Adjustments.h"
#include "imaging/CellAverages.h"
#include "imaging/Diffusion.h"
#include "imaging/Fit.h"
#include "imaging/HoldColors.h"
#include "imaging/Match.h"
#include "imaging/MixColors.h"

// The choices of import, and its last steps: cell averages to the 768
// palette indices of a chunky picture. Every picture comes here the same way,
// whether a still file, a frame of a moving one, a preview or a paste: its
// rows go through decode::CellSink into the cell sums, and its averages
// through matchAverages.
namespace imaging {

enum DitherMode { DitherNone, DitherDiffuse, DitherSearch };

struct ImportOptions {
    FitMode fit = FitCrop;
    int padIndex = 0;  // 0..71: the bars of FitPad, and what transparent pixels show
    MatchTerms match = MatchScreen;
    DitherMode dither = DitherNone;
    float strength = 1;  // of the diffusion or the search, 0..1
    Adjustments adjustments;  // of the picture's pixels, before the cell averages
};

// The pad index within the palette, and its linear light.
int padIndexOf(const ImportOptions& options);
LinearRgb padLinearOf(const ImportOptions& options);

// The cells from their averages: matched (or diffused, or searched) in OKLab, each
// cell's choice held against the frame before where `held` names one. The
// one place the dither modes branch.
CellIndices matchAverages(const CellAverages& cells, const ImportOptions& options, HeldCells held = {});

}  // namespace imaging
