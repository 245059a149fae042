// The raster layer's primitives over a pixel buffer.
#include <gtest/gtest.h>

#include <memory>

#include "view/Raster.h"

TEST(Raster, PrimitivesCoverExactlyTheirPixels) {
    auto image = std::make_unique<RgbImage>(Black);
    const Raster r = Raster::of(*image);
    outlineBox(r, 10, 20, 4, 3, White);
    int white = 0;
    for (Pixel px : image->pixels) white += px == White;
    EXPECT_EQ(white, 4 + 4 + 2);
    EXPECT_EQ(image->at(11, 21), Black);
    fillBox(r, 508, 380, 10, 10, White);  // clipped at the corner
    EXPECT_EQ(image->at(511, 383), White);
    fillBox(r, 5, 0, 1, 385, White);  // a column one past the bottom
    EXPECT_EQ(image->at(5, 383), White);
    fillBox(r, 0, 384, 513, 1, White);  // wholly below: nothing
    fillBox(r, -5, -5, 0, 100, White);
    fillBox(r, 2147483000, 0, 2147483000, 1, White);
}
