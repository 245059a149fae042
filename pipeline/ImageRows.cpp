/*
 * Feeds an in-memory image to a row sink without copying pixels: the layout is mapped once, then
 * each row is passed as a pointer into the image.
 */
#include "pipeline/ImageRows.h"

#include <algorithm>

namespace decode {

namespace {

SampleLayout layoutOf(imaging::PixelLayout layout) {
    switch (layout) {
    case imaging::PixelRgbx: return SamplesRgbx8;
    case imaging::PixelBgrx: return SamplesBgrx8;
    case imaging::PixelRgba: return SamplesRgba8;
    case imaging::PixelBgra: return SamplesBgra8;
    case imaging::PixelGrey: return SamplesGrey8;
    case imaging::PixelIndexed: return SamplesIndexed8;
    // Leaves the switch for the shared return, which also serves values outside the enumeration.
    case imaging::PixelRgb: break;
    }
    return SamplesRgb8;
}

}  // namespace

void handOnImage(const imaging::Srgb8Image& image, RowSink& sink) {
    sink.begin({image.width, image.height, 1, {}});
    handOnRows(image, 0, image.height, sink);
}

void handOnRows(const imaging::Srgb8Image& image, int first, int end, RowSink& sink) {
    RowSamples row{image.pixels, layoutOf(image.layout), image.colors, image.colorCount};
    // Clamped to the image, so a span of -2 to 5 on a 4-row image hands on rows 0 to 3.
    for (int y = std::max(first, 0); y < std::min(end, image.height); ++y) {
        row.samples = image.pixels + y * image.stride;
        sink.row(y, row);
    }
}

}  // namespace decode
