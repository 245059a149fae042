// The colours of the ink and paper mixes, in both terms.
#include <gtest/gtest.h>

#include "imaging/ColorSpaces.h"
#include "imaging/MixColors.h"

using namespace imaging;

TEST(MixColors, ScreenTermsAreTheLinearMeanOfInkAndPaper) {
    const MixColors& screen = mixColors(MatchScreen);
    // White on black bright, yellow on blue bright, cyan on red bright, green
    // on magenta bright: all a linear grey of one half.
    for (int i : {6, 7, 8, 9}) EXPECT_EQ(screen.linear[static_cast<std::size_t>(i)], (LinearRgb{0.5f, 0.5f, 0.5f})) << i;
    const float lit = linearFromSrgb8(192);
    EXPECT_EQ(screen.linear[2], (LinearRgb{lit / 2, lit / 2, lit / 2}));    // white on black
    EXPECT_EQ(screen.linear[20], (LinearRgb{1.0f, 0.5f, 0.0f}));            // yellow on red bright
    EXPECT_EQ(screen.linear[10], (LinearRgb{lit, lit, lit}));                // white on white
    const MixColors& display = mixColors(MatchDisplay);
    EXPECT_EQ(display.linear[6], (LinearRgb{linearFromSrgb8(127), linearFromSrgb8(127), linearFromSrgb8(127)}));
}
