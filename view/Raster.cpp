/*
 * Fills and outlines boxes in a pixel buffer; outlineBox draws through fillBox, which does all the
 * clipping.
 */
#include "view/Raster.h"

#include <algorithm>

void fillBox(Raster target, int x, int y, int w, int h, Pixel color) {
    // Wide arithmetic, so boxes far off the target clip instead of overflowing.
    const long long left = std::max<long long>(x, 0), right = std::min<long long>(0LL + x + w, target.width);
    const long long top = std::max<long long>(y, 0), bottom = std::min<long long>(0LL + y + h, target.height);
    // Only the columns need this test: an empty row range ends the loop by itself, but std::fill
    // must not get a reversed range.
    if (left >= right) return;
    for (long long row = top; row < bottom; ++row)
        std::fill(target.pixels + row * target.width + left, target.pixels + row * target.width + right, color);
}

void outlineBox(Raster target, int x, int y, int w, int h, Pixel color) {
    if (w <= 0 || h <= 0) return;
    fillBox(target, x, y, w, 1, color);
    fillBox(target, x, y + h - 1, w, 1, color);
    // The sides leave out the corner rows; at h = 1 their height is -1 and fillBox draws nothing.
    fillBox(target, x, y + 1, 1, h - 2, color);
    fillBox(target, x + w - 1, y + 1, 1, h - 2, color);
}
