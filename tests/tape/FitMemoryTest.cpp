#include <gtest/gtest.h>

#include <random>

#include "imaging/AttributeDistances.h"
#include "tape/FitMemory.h"

// The best animation that fits: every frame kept, the changes that matter
// least left out, the error falling as the memory rises.
namespace {

// A clip whose frames differ in many cells: a slowly changing background of
// two colours with a bright block moving across it, and scattered cells that
// flicker; the exact frames are the clip itself.
std::vector<CellBytes> busyClip(int frames) {
    std::mt19937 random(5);
    std::vector<CellBytes> clip(static_cast<std::size_t>(frames));
    for (int f = 0; f < frames; ++f)
        for (int k = 0; k < 768; ++k) {
            const int x = k % 32, y = k / 32;
            std::uint8_t a = (x + y + f / 4) % 7 < 3 ? 0x08 : 0x10;
            if (x >= f % 32 && x < f % 32 + 6 && y > 8 && y < 16) a = 0x78;
            if (random() % 5 == 0) a = std::uint8_t(random() % 64);
            clip[std::size_t(f)][std::size_t(k)] = a;
        }
    return clip;
}

struct Fit {
    std::vector<CellBytes> frames;  // empty when nothing fits
    std::size_t bytes = 0;
};

// The wanted frames fitted, measured against the exact ones.
Fit fit(std::vector<CellBytes> wanted, const std::vector<CellBytes>& exact, bool once, std::size_t capacity) {
    const auto bytes = frames::fitToMemory(wanted, {exact, imaging::attributeDistances().data(), once}, capacity);
    if (!bytes) return {};
    return {std::move(wanted), *bytes};
}

double meanError(const std::vector<CellBytes>& shown, const std::vector<CellBytes>& exact) {
    const auto& distance = imaging::attributeDistances();
    double sum = 0;
    for (std::size_t f = 0; f < shown.size(); ++f)
        for (std::size_t k = 0; k < 768; ++k) sum += distance[shown[f][k] * 256u + exact[f][k]];
    return sum / (768.0 * double(shown.size()));
}

TEST(FitMemoryTest, FitsKeepsEveryFrameAndErrorFallsAsMemoryRises) {
    const auto clip = busyClip(120);
    const std::size_t full = frames::streamSize(clip, false);
    double previous = 1e9;
    for (const std::size_t capacity : {full / 10, full / 5, full / 3, full / 2, full * 3 / 4}) {
        const Fit fitted = fit(clip, clip, false, capacity);
        ASSERT_EQ(fitted.frames.size(), clip.size()) << capacity;
        EXPECT_EQ(fitted.bytes, frames::streamSize(fitted.frames, false));
        EXPECT_LE(fitted.bytes, capacity);
        EXPECT_GT(fitted.bytes, capacity * 9 / 10) << "the memory given is used";
        EXPECT_EQ(fitted.frames.front(), clip.front()) << "the first frame is whole";
        const double error = meanError(fitted.frames, clip);
        EXPECT_LT(error, previous) << capacity << " bytes";
        previous = error;
    }
    const Fit roomy = fit(clip, clip, false, full);
    EXPECT_EQ(roomy.frames, clip) << "with room for everything nothing is left out";
    EXPECT_EQ(roomy.bytes, full);
}

TEST(FitMemoryTest, OnceNeedsNoWayBack) {
    const auto clip = busyClip(40);
    const std::size_t capacity = frames::streamSize(clip, true) / 3;
    const Fit looping = fit(clip, clip, false, capacity), once = fit(clip, clip, true, capacity);
    EXPECT_LE(frames::streamSize(looping.frames, false), capacity);
    EXPECT_LE(frames::streamSize(once.frames, true), capacity);
    EXPECT_LT(meanError(once.frames, clip), meanError(looping.frames, clip)) << "the bytes of the loop's change go to frames";
}

// Not even the first frame and one end mark a frame fit: nothing to offer.
TEST(FitMemoryTest, TooSmallForTheFramesThemselves) {
    const auto clip = busyClip(10);
    auto frames = clip;
    EXPECT_EQ(frames::fitToMemory(frames, {clip, imaging::attributeDistances().data(), true}, 500), std::nullopt);
    EXPECT_EQ(frames, clip) << "left as they came";
}

// The error is against the exact frames: where the wanted frames were held
// apart from them, an update that brings a cell nearer the exact one counts.
TEST(FitMemoryTest, ErrorIsMeasuredAgainstTheExactFrames) {
    const auto exact = busyClip(60);
    auto wanted = exact;
    for (auto& frame : wanted) frame[0] = 0x3F;  // one cell held at white throughout
    const Fit fitted = fit(wanted, exact, false, frames::streamSize(wanted, false) / 3);
    ASSERT_EQ(fitted.frames.size(), wanted.size());
    for (const auto& frame : fitted.frames) EXPECT_EQ(frame[0], 0x3F) << "only wanted bytes are shown";
}

}  // namespace
