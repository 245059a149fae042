#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "support/SyntheticPhoto.h"
#include "imaging/CellAverages.h"
#include "imaging/CellBlur.h"
#include "imaging/ConvertPicture.h"
#include "imaging/SearchKernel.h"
#include "imaging/SearchedDither.h"
#include "pipeline/PictureCells.h"

// The searched dither: the cells whose blurred look comes nearest the
// blurred averages, and the blur it is judged by.
namespace {

using namespace imaging;

CellAverages averagesOf(const Srgb8Image& image, FitMode fit, MatchTerms terms) {
    ImportOptions options;
    options.fit = fit;
    options.match = terms;
    return decode::averageCells(image, fit, padLinearOf(options));
}

// A picture eight times as wide as tall, padded into the grid: four rows of
// picture between pad bars, few enough cells to try every mix in each.
TEST(SearchedDither, EndsWhereNoSingleChangeLowersTheError) {
    const SyntheticPhoto photo(512, 64, 3);
    for (MatchTerms terms : {MatchScreen, MatchDisplay}) {
        const MixColors& mixes = mixColors(terms);
        const CellAverages cells = averagesOf(photo.image(), FitPad, terms);
        CellIndices found = searchCells(cells, mixes, 0, 1);
        const double error = searchedError(cells, mixes, found, 1);
        int tried = 0;
        for (std::size_t k = 0; k < zx::CellCount; ++k) {
            if (cells.coverage[k] <= 0) {
                EXPECT_EQ(found[k], 0) << "a pad bar keeps the pad colour";
                continue;
            }
            const std::uint8_t kept = found[k];
            for (int m = 0; m < palette::EntryCount; ++m) {
                found[k] = static_cast<std::uint8_t>(m);
                // The search's own sums are floats: a gain below 3e-5 summed over the cells is rounding.
                EXPECT_GE(searchedError(cells, mixes, found, 1), error - 3e-5 / zx::CellCount) << "cell " << k << " to " << m;
                ++tried;
            }
            found[k] = kept;
        }
        EXPECT_GT(tried, 100 * palette::EntryCount) << "the picture covers four rows";
    }
}

struct Picture {
    const char* name;
    SyntheticPhoto photo;
};

// Never further from the picture than diffusion, at full strength and half.
TEST(SearchedDither, NeverFurtherThanDiffusion) {
    const Picture pictures[] = {{"photo", SyntheticPhoto(256, 192, 1)}, {"other photo", SyntheticPhoto(320, 200, 7)},
                                {"small photo", SyntheticPhoto(40, 30, 5)}};
    for (const Picture& p : pictures)
        for (MatchTerms terms : {MatchScreen, MatchDisplay})
            for (float strength : {1.0f, 0.5f}) {
                const MixColors& mixes = mixColors(terms);
                const CellAverages cells = averagesOf(p.photo.image(), FitCrop, terms);
                const double searched = searchedError(cells, mixes, searchCells(cells, mixes, 0, strength), strength);
                const double diffused = searchedError(cells, mixes, diffuseCells(cells, mixes, 0, strength, nearestChooser(mixes)), strength);
                EXPECT_LE(searched, diffused) << p.name << ", terms " << terms << ", strength " << strength;
                if (strength == 1) {
                    EXPECT_LT(searched, 0.8 * diffused) << p.name << ", terms " << terms;
                }
            }
}

// Strength 0 is the undithered cells; more strength, a nearer blurred look
// and further cells.
TEST(SearchedDither, StrengthWeighsTheBlurredLookAgainstEachCell) {
    const SyntheticPhoto photo(256, 192, 2);
    for (MatchTerms terms : {MatchScreen, MatchDisplay}) {
        const MixColors& mixes = mixColors(terms);
        const CellAverages cells = averagesOf(photo.image(), FitCrop, terms);
        EXPECT_EQ(searchCells(cells, mixes, 0, 0), matchCells(cells, 0, nearestChooser(mixes)));
        double blurred = 1e9, own = 0;
        for (float strength : {0.0f, 0.5f, 1.0f}) {
            const CellIndices found = searchCells(cells, mixes, 0, strength);
            EXPECT_LE(searchedError(cells, mixes, found, 1), blurred) << strength;
            EXPECT_GE(searchedError(cells, mixes, found, 0), own) << strength;
            blurred = searchedError(cells, mixes, found, 1);
            own = searchedError(cells, mixes, found, 0);
        }
    }
}

TEST(SearchedDither, TheSameCellsEveryTime) {
    const SyntheticPhoto photo(256, 192, 4);
    ImportOptions options;
    options.dither = DitherSearch;
    const CellIndices first = decode::convertPicture(photo.image(), options);
    EXPECT_EQ(decode::convertPicture(photo.image(), options), first);
    options.dither = DitherDiffuse;
    EXPECT_NE(decode::convertPicture(photo.image(), options), first);
}

// The loop eight lanes at once (where the machine has AVX2) against the
// plain one: the same sums to the last bit, so every machine finds the same cells.
TEST(SearchedDither, EveryMachineSumsAlike) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(0, 1), change(-0.5f, 0.5f);
    SearchReach<72> reach;
    SearchLanes<72> lanes, plain;
    reach.count = 49;
    for (std::size_t c = 0; c < reach.count; ++c) {
        reach.l[c] = unit(random), reach.m[c] = unit(random), reach.s[c] = unit(random) * 1e-3f;
        reach.wantL[c] = unit(random), reach.wantA[c] = change(random) / 2, reach.wantB[c] = change(random) / 2;
        for (float& share : reach.share[c]) share = unit(random) * 0.2f;
    }
    for (std::size_t k = 0; k < 72; ++k) lanes.l[k] = change(random), lanes.m[k] = change(random), lanes.s[k] = change(random);
    plain = lanes;
    sumDistances(reach, lanes);
    sumDistancesPlain(reach, plain);
    for (std::size_t k = 0; k < 72; ++k) EXPECT_EQ(lanes.after[k], plain.after[k]) << k;
    // And the distance is OKLab's, to float precision.
    const LinearRgb grey{0.2f, 0.3f, 0.4f};
    const Lms lms = lmsFromLinear(grey);
    const Oklab want = oklabFromLinear({0.25f, 0.3f, 0.35f});
    EXPECT_NEAR(seenDistance(lms.l, lms.m, lms.s, want.lightness, want.a, want.b),
                std::sqrt(distanceSquared(oklabFromLinear(grey), want)), 1e-6);
}

}  // namespace
