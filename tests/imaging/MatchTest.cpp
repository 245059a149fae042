// The nearest mix to a colour, on small pictures made here.
#include <gtest/gtest.h>

#include <random>

#include "imaging/CellAverages.h"
#include "imaging/ColorSpaces.h"
#include "imaging/ConvertPicture.h"
#include "imaging/Match.h"
#include "pipeline/PictureCells.h"
#include "support/TestPicture.h"

using namespace imaging;

// Mixes that look alike in one terms look alike in the other, and the nearest
// of equal ones is always the lowest index; 72 never comes out.
TEST(Match, EqualColoursGoToTheLowestIndex) {
    for (MatchTerms terms : {MatchScreen, MatchDisplay}) {
        const MixColors& mixes = mixColors(terms);
        for (int i = 0; i < palette::EntryCount; ++i) {
            int lowestEqual = i;
            for (int j = 0; j < i; ++j)
                if (palette::displayColor(j) == palette::displayColor(i)) {
                    lowestEqual = j;
                    break;
                }
            EXPECT_EQ(nearestMix(mixes.oklab[static_cast<std::size_t>(i)], mixes), lowestEqual) << terms << " " << i;
        }
    }
}

TEST(Match, UniformGrey188IsWhiteOnBlackBrightOnScreenAndLightGreyOnDisplay) {
    TestPicture grey(64, 48);
    grey.fill(188, 188, 188);
    const CellIndices screen = decode::convertPicture(grey.view(), options(MatchScreen));
    EXPECT_EQ(countOf(screen, 6), 768);  // white ink on black paper, bright
    const CellIndices display = decode::convertPicture(grey.view(), options(MatchDisplay));
    EXPECT_EQ(countOf(display, 10), 768);  // display colour 192, 192, 192
}

// Each undithered cell is the nearest mix to its average: no index is nearer.
TEST(Match, UnditheredCellsAreThePerCellOptimum) {
    std::mt19937 random(3);
    TestPicture noise(96, 72);
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 96; ++x)
            noise.set(x, y, static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()));
    for (MatchTerms terms : {MatchScreen, MatchDisplay}) {
        const MixColors& mixes = mixColors(terms);
        const CellAverages cells = decode::averageCells(noise.view(), FitCrop, {});
        const CellIndices chosen = decode::convertPicture(noise.view(), options(terms));
        for (std::size_t k = 0; k < zx::CellCount; ++k) {
            ASSERT_LT(chosen[k], palette::EntryCount);
            const Oklab want = oklabFromLinear(cells.linear[k]);
            const float best = distanceSquared(want, mixes.oklab[chosen[k]]);
            for (const Oklab& other : mixes.oklab) EXPECT_LE(best, distanceSquared(want, other));
        }
    }
}
