/*
 * Feeds a picture held in memory through CellSums, row by row from the top, and returns the cell
 * averages. Brightness, contrast and gamma enter through the lookup table that the pixels are read
 * with; saturation waits until the sums are complete.
 */
#include "imaging/CellAverages.h"

#include "imaging/CellSums.h"
#include "imaging/PixelReaders.h"

namespace imaging {

CellAverages averageCells(const Srgb8Image& image, const Placement& placement, LinearRgb padLinear,
                          const Adjustments& adjustments) {
    CellSums sums;
    // Orientation 1: the rows in memory are taken as already upright.
    sums.begin(image.width, image.height, 1, placement);
    const ChannelOffsets o = channelOffsets(image.layout);
    const LinearFixedTable table8 = adjustedLinearFixed(adjustments);  // every sample's adjusted linear light
    const std::uint16_t* linear = table8.data();
    IndexedTable table;
    if (image.layout == PixelIndexed) table = indexedTable(image.colors, image.colorCount, linear);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = image.pixels + y * image.stride;
        // The pixel layout is tested once per row, so that each reader's inner loop is compiled
        // for a fixed pixel size.
        if (image.layout == PixelIndexed)
            sums.addRow(y, IndexedPixels{row, &table});
        else if (o.bytesPerPixel == 1)
            sums.addRow(y, Bytes8Pixels<1, false>{row, o, linear});
        else if (o.bytesPerPixel == 3)
            sums.addRow(y, Bytes8Pixels<3, false>{row, o, linear});
        else if (o.alpha >= 0)
            sums.addRow(y, Bytes8Pixels<4, true>{row, o, linear});
        else
            sums.addRow(y, Bytes8Pixels<4, false>{row, o, linear});
    }
    return sums.averages(padLinear, adjustments.saturation);
}

}  // namespace imaging
