#pragma once

#include "imaging/Adjustments.h"
#include "imaging/CellAverages.h"
#include "imaging/Diffusion.h"
#include "imaging/Fit.h"
#include "imaging/Match.h"
#include "imaging/MixColors.h"
#include "imaging/Srgb8Image.h"

// A decoded picture to the 768 palette indices of a chunky picture.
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

// fit -> adjustments and cell averages in linear light -> match (or diffuse,
// or search) in OKLab.
CellIndices convertPicture(const Srgb8Image& image, const ImportOptions& options);

// The linear light of the pad colour, and the last steps of the import for
// cell averages summed elsewhere (a decoder's rows into CellSums).
LinearRgb padLinearOf(const ImportOptions& options);
CellIndices matchAverages(const CellAverages& cells, const ImportOptions& options);

}  // namespace imaging
