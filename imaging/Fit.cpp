/*
 * Works out which part of a picture is used and which part of the grid it covers, keeping
 * proportions except when stretching. Both sizes must be above zero, since the pad case divides by
 * them.
 */
#include "imaging/Fit.h"

#include "model/ZxScreen.h"

namespace imaging {

namespace {

constexpr double GridWidth = zx::Columns;  // cells are square, so the grid is 4:3
constexpr double GridHeight = zx::Rows;

}  // namespace

Placement fitPicture(int width, int height, FitMode mode) {
    const double w = width, h = height;
    const Rect wholePicture{0, 0, w, h};
    const Rect wholeGrid{0, 0, GridWidth, GridHeight};
    // Compares w / h with 32 / 24 without dividing. For 1600 x 900, 38400 > 28800, so it is wider:
    // padding gives 32 x 18 cells from row 3, cropping a 1200-pixel width from x = 200.
    const bool wider = w * GridHeight > h * GridWidth;
    switch (mode) {
    case FitStretch: return {wholePicture, wholeGrid};
    case FitPad: {
        const double gw = wider ? GridWidth : GridHeight * w / h;
        const double gh = wider ? GridWidth * h / w : GridHeight;
        return {wholePicture, {(GridWidth - gw) / 2, (GridHeight - gh) / 2, gw, gh}};
    }
    case FitCrop: break;
    }
    const double sw = wider ? h * GridWidth / GridHeight : w;
    const double sh = wider ? h : w * GridHeight / GridWidth;
    return {{(w - sw) / 2, (h - sh) / 2, sw, sh}, wholeGrid};
}

}  // namespace imaging
