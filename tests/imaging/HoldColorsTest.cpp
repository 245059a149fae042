#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "support/SyntheticPhoto.h"
#include "imaging/CellAverages.h"
#include "imaging/CellBlur.h"
#include "imaging/HoldColors.h"
#include "pipeline/FrameConversion.h"
#include "pipeline/PictureCells.h"

// Colours held over the frames of a moving picture: still areas stay still,
// moving ones follow closely.
namespace {

using namespace imaging;

const MixColors& screen() { return mixColors(MatchScreen); }
Oklab mixOklab(int index) { return screen().oklab[std::size_t(index)]; }
float distance(Oklab x, Oklab y) { return std::sqrt(distanceSquared(x, y)); }

// A colour between mixes a and b, t of the way from a (in OKLab).
Oklab between(int a, int b, float t) {
    const Oklab x = mixOklab(a), y = mixOklab(b);
    return {x.lightness + (y.lightness - x.lightness) * t, x.a + (y.a - x.a) * t, x.b + (y.b - x.b) * t};
}

TEST(HoldColorsTest, KeepsThePreviousMixWithinTheMargin) {
    // Two near mixes and a colour just on b's side of the middle.
    int a = 0, b = 1;
    float nearest = 1e9f;
    for (int i = 0; i < palette::EntryCount; ++i)
        for (int j = 0; j < palette::EntryCount; ++j)
            if (i != j && distance(mixOklab(i), mixOklab(j)) > 0.02f && distance(mixOklab(i), mixOklab(j)) < nearest)
                nearest = distance(mixOklab(i), mixOklab(j)), a = i, b = j;
    const Oklab want = between(a, b, 0.55f);
    ASSERT_EQ(nearestMix(want, screen()), b);
    const float margin = distance(want, mixOklab(a)) - distance(want, mixOklab(b));
    EXPECT_EQ(heldMix(want, screen(), a, margin * 1.01f), a) << "within the margin the cell keeps its mix";
    EXPECT_EQ(heldMix(want, screen(), a, margin * 0.99f), b) << "beyond it the nearest wins";
    EXPECT_EQ(heldMix(want, screen(), -1, 1.0f), b) << "nothing to keep";
    EXPECT_EQ(heldMix(want, screen(), a, 0.0f), b) << "no hold: the per-frame optimum";
}

TEST(HoldColorsTest, FirstFrameIsExactAndANewSizeStartsAfresh) {
    const SyntheticPhoto photo(256, 192), other(320, 240, 9);
    decode::FrameConverter converter({}, 1.0f);  // a hold so wide that nothing would change
    const decode::ConvertedFrame first = converter.convert(photo.image());
    EXPECT_EQ(first.shown, first.exact);
    EXPECT_EQ(first.exact, decode::convertPicture(photo.image(), {}));
    const decode::ConvertedFrame resized = converter.convert(other.image());
    EXPECT_EQ(resized.shown, decode::convertPicture(other.image(), {}));
}

struct StillCase {
    const char* name;
    DitherMode dither;
};

class StillNoiseTest : public ::testing::TestWithParam<StillCase> {};

// The cells changed per frame, in per cent, of a still photograph repeated
// 100 times with independent noise of +-3 sRGB levels.
double changedPercent(DitherMode dither, float hold) {
    const SyntheticPhoto photo(256, 192);
    std::mt19937 random(11);
    std::vector<std::uint8_t> buffer;
    ImportOptions options;
    options.dither = dither;
    decode::FrameConverter converter(options, hold);
    CellIndices before = converter.convert(photo.noisy(random, 3, buffer)).shown;
    long changed = 0;
    for (int f = 1; f < 100; ++f) {
        const CellIndices now = converter.convert(photo.noisy(random, 3, buffer)).shown;
        for (std::size_t k = 0; k < zx::CellCount; ++k) changed += now[k] != before[k];
        before = now;
    }
    return 100.0 * double(changed) / (99.0 * zx::CellCount);
}

TEST_P(StillNoiseTest, NoiseOnAStillPictureChangesAtMostOnePerCentOfCells) {
    EXPECT_LE(changedPercent(GetParam().dither, DefaultHold), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Dithers, StillNoiseTest,
                         ::testing::Values(StillCase{"plain", DitherNone}, StillCase{"diffused", DitherDiffuse},
                                           StillCase{"searched", DitherSearch}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without the hold, diffusion carries every small change along the rows:
// the noise crawls. This is what the hold is for.
TEST(StillNoiseTest, UnheldDiffusionCrawls) { EXPECT_GT(changedPercent(DitherDiffuse, 0), 10.0); }

// Mean OKLab error per cell against the cells' averages; for a dither as
// seen out of focus, the terms it is judged in.
double frameError(const CellAverages& cells, const CellIndices& chosen, bool blurred) {
    CellColors shown{};
    for (std::size_t k = 0; k < zx::CellCount; ++k) shown[k] = screen().linear[chosen[k]];
    const CellColors want = blurred ? blurCells(cells.linear) : cells.linear;
    if (blurred) shown = blurCells(shown);
    double sum = 0;
    for (std::size_t k = 0; k < zx::CellCount; ++k) sum += distance(oklabFromLinear(want[k]), oklabFromLinear(shown[k]));
    return sum / zx::CellCount;
}

class SlowPanTest : public ::testing::TestWithParam<StillCase> {};

// A window panning one pixel a frame (an eighth of a cell) across a
// photograph for 100 frames: the held frames' mean error stays within 1.05
// times that of converting every frame on its own.
TEST_P(SlowPanTest, StaysNearThePerFrameOptimum) {
    const SyntheticPhoto photo(356, 192, 5);
    ImportOptions options;
    options.dither = GetParam().dither;
    decode::FrameConverter converter(options, DefaultHold);
    double held = 0, exact = 0;
    long changed = 0;
    CellIndices before{};
    for (int x = 0; x < 100; ++x) {
        const Srgb8Image frame = photo.window(x, 256, 192);
        const decode::ConvertedFrame cells = converter.convert(frame);
        const CellAverages averages = decode::averageCells(frame, FitCrop, {});
        held += frameError(averages, cells.shown, options.dither != DitherNone);
        exact += frameError(averages, cells.exact, options.dither != DitherNone);
        for (std::size_t k = 0; x && k < zx::CellCount; ++k) changed += cells.shown[k] != before[k];
        before = cells.shown;
    }
    EXPECT_LE(held / exact, 1.05);
    EXPECT_GT(changed, 99 * 768 / 100) << "the picture moves: so must the cells";
}

INSTANTIATE_TEST_SUITE_P(Dithers, SlowPanTest,
                         ::testing::Values(StillCase{"plain", DitherNone}, StillCase{"diffused", DitherDiffuse},
                                           StillCase{"searched", DitherSearch}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
