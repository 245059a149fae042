// Error diffusion between the cells.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

#include "imaging/CellAverages.h"
#include "imaging/CellBlur.h"
#include "imaging/ColorSpaces.h"
#include "imaging/ConvertPicture.h"
#include "imaging/MixColors.h"
#include "pipeline/PictureCells.h"
#include "support/TestPicture.h"

using namespace imaging;

namespace {

// Mean OKLab distance per cell between the source and the chosen mixes, after both are blurred in
// linear light. The blur lets neighbouring cells average out, so a dither is judged by the colour
// an area gives and not by each cell's own miss.
double blurredError(const CellAverages& source, const CellIndices& cells, const MixColors& mixes) {
    std::array<LinearRgb, zx::CellCount> shown{};
    for (std::size_t k = 0; k < zx::CellCount; ++k) shown[k] = mixes.linear[cells[k]];
    const auto a = blurCells(source.linear), b = blurCells(shown);
    double sum = 0;
    for (std::size_t k = 0; k < zx::CellCount; ++k) sum += std::sqrt(distanceSquared(oklabFromLinear(a[k]), oklabFromLinear(b[k])));
    return sum / zx::CellCount;
}

}  // namespace

// Red exactly half-way in light between red-on-red and bright red-on-red.
TEST(Diffusion, AColourBetweenTwoMixesDithersIntoBoth) {
    const MixColors& screen = mixColors(MatchScreen);
    // The mean is taken in linear light, where neighbouring cells add up, so about equal numbers
    // of mixes 14 and 15 reproduce it.
    const float middle = (screen.linear[14].red + screen.linear[15].red) / 2;
    TestPicture red(64, 48);
    red.fill(srgb8FromLinear(middle), 0, 0);
    const CellIndices plain = decode::convertPicture(red.view(), options(MatchScreen));
    // Without dithering equal cells get equal mixes, so one mix fills all 768 cells.
    EXPECT_EQ(countOf(plain, plain[0]), 768);
    const CellIndices dithered = decode::convertPicture(red.view(), options(MatchScreen, FitCrop, DitherDiffuse));
    // Rounding the red to 8 bits moves it slightly off the middle, so each mix is only asked for
    // more than 256 cells; the sum below rules out any third mix.
    EXPECT_GT(countOf(dithered, 14), 768 / 3);
    EXPECT_GT(countOf(dithered, 15), 768 / 3);
    EXPECT_EQ(countOf(dithered, 14) + countOf(dithered, 15), 768);
}

TEST(Diffusion, LowersTheErrorOfTheBlurredPicture) {
    // Two smooth ramps: grey across, a colour sweep down.
    TestPicture ramp(256, 192);
    // Scaling y by 4 / 3 takes the last row, 191, to 254, so green spans nearly the full range
    // without overflowing a byte.
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) ramp.set(x, y, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y * 4 / 3), static_cast<std::uint8_t>((x + y) / 2));
    for (MatchTerms terms : {MatchScreen, MatchDisplay}) {
        const MixColors& mixes = mixColors(terms);
        // Both results are measured against the same cell averages, made with the same crop fit as
        // the conversions.
        const CellAverages source = decode::averageCells(ramp.view(), FitCrop, {});
        const double plain = blurredError(source, decode::convertPicture(ramp.view(), options(terms)), mixes);
        const double dithered = blurredError(source, decode::convertPicture(ramp.view(), options(terms, FitCrop, DitherDiffuse)), mixes);
        // Diffusion has to win by a clear margin, at least a fifth of the plain error.
        EXPECT_LT(dithered, plain * 0.8) << terms;
        // At strength 0 no error is passed on, so the cells must equal the undithered ones
        // exactly.
        ImportOptions none = options(terms, FitCrop, DitherDiffuse);
        none.strength = 0;
        EXPECT_EQ(decode::convertPicture(ramp.view(), none), decode::convertPicture(ramp.view(), options(terms)));
    }
}

// Saturated colours the mixes cannot reach do not let the error run away:
// a pure colour area stays its nearest mix.
TEST(Diffusion, SaturatedAreasStayPut) {
    TestPicture orange(64, 48);
    orange.fill(255, 64, 0);
    const CellIndices plain = decode::convertPicture(orange.view(), options(MatchScreen));
    const CellIndices dithered = decode::convertPicture(orange.view(), options(MatchScreen, FitCrop, DitherDiffuse));
    std::set<int> used(dithered.begin(), dithered.end());
    EXPECT_LE(used.size(), 3u);
    // The picture is flat, so plain[0] stands for the nearest mix of every cell.
    EXPECT_TRUE(used.count(plain[0]));
}
