// The blur the searched dither judges cells by: a Gaussian of one cell with
// the edges repeated.
#include <gtest/gtest.h>

#include <cmath>

#include "imaging/CellBlur.h"

using namespace imaging;

TEST(CellBlur, AGaussianOfOneCellWithTheEdgesRepeated) {
    const double total = 1 + 2 * (std::exp(-0.5) + std::exp(-2.0) + std::exp(-4.5));
    const auto tap = [&](int d) { return std::exp(-d * d / 2.0) / total; };
    CellColors one{};
    one[zx::cellOffset(10, 12)] = {1, 0, 0};
    const CellColors blurred = blurCells(one);
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            const double want = std::abs(dx) > 3 || std::abs(dy) > 3 ? 0 : tap(dx) * tap(dy);
            EXPECT_NEAR(blurred[zx::cellOffset(10 + dx, 12 + dy)].red, want, 1e-6) << dx << ", " << dy;
        }
    // A corner cell counts for the cells beyond the edge: blurred cell (0, 0)
    // takes it for offsets -3..0 along both axes.
    CellColors corner{};
    corner[0] = {0, 1, 0};
    const double edge = tap(0) + tap(1) + tap(2) + tap(3);
    EXPECT_NEAR(blurCells(corner)[0].green, edge * edge, 1e-6);
    EXPECT_NEAR(blurShare(0, 0, zx::Columns), edge, 1e-6);
    EXPECT_NEAR(blurShare(2, 0, zx::Columns), tap(2) + tap(3), 1e-6);
    EXPECT_EQ(blurShare(4, 0, zx::Columns), 0);
    CellColors flat{};
    flat.fill({0.25f, 0.5f, 0.75f});
    for (const LinearRgb& c : blurCells(flat)) EXPECT_NEAR(c.green, 0.5, 1e-6);
}
