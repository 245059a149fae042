// Where each fit puts a picture on the grid.
#include <gtest/gtest.h>

#include "imaging/ConvertPicture.h"
#include "imaging/Fit.h"
#include "pipeline/PictureCells.h"
#include "support/TestPicture.h"

using namespace imaging;

// A 128 x 24 picture, white 8 x 4 rectangle at (48, 4) on black: each fit
// puts it at its own cells.
TEST(Fit, CropPadAndStretchPlaceAKnownRectangle) {
    TestPicture picture(128, 24);
    for (int y = 4; y < 8; ++y)
        for (int x = 48; x < 56; ++x) picture.set(x, y, 255, 255, 255);
    struct Case {
        FitMode fit;
        int left, right, top, bottom;        // the white cells
        int pictureTop, pictureBottom;       // rows the picture covers; the rest are pad
    };
    const Case cases[] = {
        {FitCrop, 0, 7, 4, 7, 0, 23},       // the centre 32 x 24 pixels, one pixel a cell
        {FitPad, 12, 13, 10, 10, 9, 14},    // four pixels a cell, six rows in the middle
        {FitStretch, 12, 13, 4, 7, 0, 23},  // four pixels a cell across, one down
    };
    for (const Case& c : cases) {
        ImportOptions o = options(MatchScreen, c.fit);
        o.padIndex = 54;  // blue on blue
        const CellIndices cells = decode::convertPicture(picture.view(), o);
        for (int y = 0; y < zx::Rows; ++y)
            for (int x = 0; x < zx::Columns; ++x) {
                const bool white = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
                const bool inPicture = y >= c.pictureTop && y <= c.pictureBottom;
                EXPECT_EQ(cells[zx::cellOffset(x, y)], white ? 11 : inPicture ? 0 : 54) << c.fit << " " << x << "," << y;
            }
    }
}

TEST(Fit, PlacementsKeepTheAspect) {
    const Placement tall = fitPicture(300, 900, FitPad);
    EXPECT_DOUBLE_EQ(tall.grid.height, 24);
    EXPECT_DOUBLE_EQ(tall.grid.width, 8);
    EXPECT_DOUBLE_EQ(tall.grid.x, 12);
    const Placement crop = fitPicture(300, 900, FitCrop);
    EXPECT_DOUBLE_EQ(crop.source.width, 300);
    EXPECT_DOUBLE_EQ(crop.source.height, 225);
    EXPECT_DOUBLE_EQ(crop.source.y, 337.5);
    const Placement exact = fitPicture(400, 300, FitCrop);
    EXPECT_DOUBLE_EQ(exact.source.width, 400);
    EXPECT_DOUBLE_EQ(exact.source.height, 300);
}
