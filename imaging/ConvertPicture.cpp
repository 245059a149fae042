#include "imaging/ConvertPicture.h"

#include <algorithm>

#include "imaging/CellAverages.h"
#include "imaging/SearchedDither.h"

namespace imaging {

CellIndices convertPicture(const Srgb8Image& image, const ImportOptions& options) {
    const int pad = std::clamp(options.padIndex, 0, palette::EntryCount - 1);
    if (image.width <= 0 || image.height <= 0) {
        CellIndices bars;
        bars.fill(static_cast<std::uint8_t>(pad));
        return bars;
    }
    const Placement placement = fitPicture(image.width, image.height, options.fit);
    return matchAverages(averageCells(image, placement, padLinearOf(options), options.adjustments), options);
}

LinearRgb padLinearOf(const ImportOptions& options) {
    const int pad = std::clamp(options.padIndex, 0, palette::EntryCount - 1);
    return mixColors(options.match).linear[static_cast<std::size_t>(pad)];
}

CellIndices matchAverages(const CellAverages& cells, const ImportOptions& options) {
    const int pad = std::clamp(options.padIndex, 0, palette::EntryCount - 1);
    const MixColors& mixes = mixColors(options.match);
    if (options.dither == DitherDiffuse) return diffuseCells(cells, mixes, pad, options.strength);
    if (options.dither == DitherSearch) return searchCells(cells, mixes, pad, options.strength);
    return matchCells(cells, mixes, pad);
}

}  // namespace imaging
