/*
 * Turns cell averages into palette indices: the options and the held cells pick a chooser, and the
 * dither mode picks the routine that walks the cells.
 */
#include "imaging/ConvertPicture.h"

#include <algorithm>

#include "imaging/SearchedDither.h"

namespace imaging {

int padIndexOf(const ImportOptions& options) { return std::clamp(options.padIndex, 0, palette::EntryCount - 1); }

LinearRgb padLinearOf(const ImportOptions& options) {
    return mixColors(options.match).linear[static_cast<std::size_t>(padIndexOf(options))];
}

CellIndices matchAverages(const CellAverages& cells, const ImportOptions& options, HeldCells held) {
    const int pad = padIndexOf(options);
    const MixColors& mixes = mixColors(options.match);
    // The chooser keeps a pointer to this local, so it is valid only until this call returns.
    const HeldChoice heldChoice{&mixes, held};
    const MixChooser choose = held.previous ? heldChooser(heldChoice) : nearestChooser(mixes);
    switch (options.dither) {
    case DitherDiffuse: return diffuseCells(cells, mixes, pad, options.strength, choose);
    // The search takes the held cells themselves instead of a chooser.
    case DitherSearch: return searchCells(cells, mixes, pad, options.strength, held);
    case DitherNone: break;
    }
    return matchCells(cells, pad, choose);
}

}  // namespace imaging
