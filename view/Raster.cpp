/*
 * Boxes, frames and straight lines all end in fillBox, which does the clipping; copyImage alone
 * writes without it.
 */
#include "view/Raster.h"

#include <algorithm>
#include <cstring>

void fillBox(Raster target, int x, int y, int w, int h, Pixel color) {
    // Wide arithmetic, so boxes far off the target clip instead of overflowing.
    const long long left = std::max<long long>(x, 0), right = std::min<long long>(0LL + x + w, target.width);
    // With y = -3 and h = 5 the rows drawn are 0 and 1.
    const long long top = std::max<long long>(y, 0), bottom = std::min<long long>(0LL + y + h, target.height);
    // A box wholly beside the target would otherwise hand std::fill a reversed range.
    if (left >= right) return;
    for (long long row = top; row < bottom; ++row)
        std::fill(target.pixels + row * target.width + left, target.pixels + row * target.width + right, color);
}

void outlineBox(Raster target, int x, int y, int w, int h, Pixel color) {
    if (w <= 0 || h <= 0) return;
    fillBox(target, x, y, w, 1, color);
    fillBox(target, x, y + h - 1, w, 1, color);
    // For h of 1 or 2 no rows remain between the edges, and fillBox draws nothing.
    fillBox(target, x, y + 1, 1, h - 2, color);
    fillBox(target, x + w - 1, y + 1, 1, h - 2, color);
}

void drawLine(Raster target, int x1, int y1, int x2, int y2, Pixel color) {
    // Equal end points come here and give one pixel; a sloping line matches neither branch and
    // draws nothing.
    if (y1 == y2)
        fillBox(target, std::min(x1, x2), y1, std::max(x1, x2) - std::min(x1, x2) + 1, 1, color);
    else if (x1 == x2)
        fillBox(target, x1, std::min(y1, y2), 1, std::max(y1, y2) - std::min(y1, y2) + 1, color);
}

void copyImage(Raster target, const Pixel* source) {
    std::memcpy(target.pixels, source, sizeof(Pixel) * static_cast<std::size_t>(target.width * target.height));
}
