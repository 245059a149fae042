// A moving picture sampled on the tape's own clock: tape frame i shows the
// source frame on display at i / fps.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "support/MotionConvertFixture.h"

namespace {

// Tape frame i shows the source frame on display at i / fps.
struct ClockCase {
    const char* name;
    std::vector<int> delays;  // of the GIF's frames, in hundredths
    int fps;                  // 0: none given, the GIF's own
    std::vector<int> bars;    // the source frame each tape frame shows
};

void PrintTo(const ClockCase& c, std::ostream* out) { *out << c.name; }

class TapeClockTest : public MotionConvertTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(TapeClockTest, SamplesTheSourceOnTheTapesClock) {
    const ClockCase& c = GetParam();
    std::vector<std::string> args = {gif("clip.gif", c.delays), dir.file("clip.tap")};
    if (c.fps) args.insert(args.begin(), {"--fps", std::to_string(c.fps)});
    ASSERT_EQ(convert(args), 0) << err.str();
    EXPECT_EQ(barsOnTape(dir.file("clip.tap")), c.bars);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, TapeClockTest,
    ::testing::Values(ClockCase{"equal", {10, 10, 10, 10}, 10, {0, 1, 2, 3}},
                      ClockCase{"own", {10, 10, 10, 10}, 0, {0, 1, 2, 3}},
                      ClockCase{"above", {10, 10, 10}, 25, {0, 0, 0, 1, 1, 2, 2, 2}},
                      ClockCase{"below", {10, 10, 10, 10, 10, 10, 10}, 4, {0, 2, 5}},
                      ClockCase{"varying", {10, 30, 0, 20, 1}, 10, {0, 1, 1, 1, 2, 3, 3, 4}},
                      ClockCase{"own varying", {20, 60, 20}, 0, {0, 1, 1, 1, 2}}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

}  // namespace
