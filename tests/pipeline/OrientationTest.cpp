// Where each EXIF orientation puts a stored picture's pixels upright.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "pipeline/Orientation.h"

namespace {

using decode::PictureSize;
using decode::PixelAt;

// A 3 x 2 picture's stored corners (top left, top right, bottom left) and
// where each orientation puts them upright.
struct Turn {
    int orientation;
    PictureSize upright;
    // Three corners are enough to tell all eight orientations apart: 1 and 5 both keep the top
    // left at (0, 0) but send the top right to different places.
    PixelAt topLeft, topRight, bottomLeft;
};

// The sides differ so that an orientation that swaps them shows in the size.
constexpr PictureSize Stored{3, 2};
// In row 6, for example, stored (x, y) lands on (1 - y, x): the top right (2, 0) goes to (1, 2).
constexpr Turn Turns[] = {
    {1, {3, 2}, {0, 0}, {2, 0}, {0, 1}},
    {2, {3, 2}, {2, 0}, {0, 0}, {2, 1}},
    {3, {3, 2}, {2, 1}, {0, 1}, {2, 0}},
    {4, {3, 2}, {0, 1}, {2, 1}, {0, 0}},
    {5, {2, 3}, {0, 0}, {0, 2}, {1, 0}},
    {6, {2, 3}, {1, 0}, {1, 2}, {0, 0}},
    {7, {2, 3}, {1, 2}, {1, 0}, {0, 2}},
    {8, {2, 3}, {0, 2}, {0, 0}, {1, 2}},
};

}  // namespace

TEST(OrientationTest, CornersLandWhereEachOrientationSays) {
    for (const Turn& t : Turns) {
        EXPECT_EQ(decode::uprightSize(Stored, t.orientation), t.upright) << t.orientation;
        EXPECT_EQ(decode::uprightPixel({0, 0}, Stored, t.orientation), t.topLeft) << t.orientation;
        EXPECT_EQ(decode::uprightPixel({2, 0}, Stored, t.orientation), t.topRight) << t.orientation;
        EXPECT_EQ(decode::uprightPixel({0, 1}, Stored, t.orientation), t.bottomLeft) << t.orientation;
    }
    // Values outside 1 to 8 leave the picture as stored, both pixel and size.
    EXPECT_EQ(decode::uprightPixel({2, 1}, Stored, 0), (PixelAt{2, 1}));
    EXPECT_EQ(decode::uprightSize(Stored, 9), Stored);
}

// Each orientation places every stored pixel on a distinct upright pixel.
TEST(OrientationTest, EveryOrientationIsOneToOne) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const PictureSize upright = decode::uprightSize(Stored, orientation);
        std::vector<int> hits(static_cast<std::size_t>(upright.width * upright.height), 0);
        for (int y = 0; y < Stored.height; ++y)
            for (int x = 0; x < Stored.width; ++x) {
                const PixelAt p = decode::uprightPixel({x, y}, Stored, orientation);
                // This must stop the test before the count below, since a position outside the
                // picture would index past the end of hits.
                ASSERT_TRUE(p.x >= 0 && p.x < upright.width && p.y >= 0 && p.y < upright.height) << orientation;
                ++hits[static_cast<std::size_t>(p.y * upright.width + p.x)];
            }
        // Six stored pixels fall on six counters, so a count of one everywhere means no overlap
        // and no gap.
        for (int h : hits) EXPECT_EQ(h, 1) << orientation;
    }
}
