/*
 * Runs one in-memory image through a temporary cell sink, returning either its averages or its
 * matched colour indices.
 */
#include "pipeline/PictureCells.h"

#include "pipeline/CellSink.h"
#include "pipeline/ImageRows.h"

namespace decode {

imaging::CellAverages averageCells(const imaging::Srgb8Image& image, imaging::FitMode fit, imaging::LinearRgb padLinear,
                                   const imaging::Adjustments& adjustments) {
    CellSink sink(fit, adjustments);
    handOnImage(image, sink);
    return sink.averages(padLinear);
}

imaging::CellIndices convertPicture(const imaging::Srgb8Image& image, const imaging::ImportOptions& options) {
    // Without pixels there is nothing to average, so every cell gets the pad index and the sink is
    // never started.
    if (image.width <= 0 || image.height <= 0) {
        imaging::CellIndices bars;
        bars.fill(static_cast<std::uint8_t>(imaging::padIndexOf(options)));
        return bars;
    }
    CellSink sink(options);
    handOnImage(image, sink);
    return sink.cells();
}

}  // namespace decode
