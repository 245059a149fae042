// The frames of animated WebPs as the decoder hands them on, with their
// display times.
#include <gtest/gtest.h>

#include <vector>

#include "support/ClipMaker.h"
#include "support/RecordingSink.h"
#include "support/TempDir.h"
#include "moving/WebpAnimation.h"

// Writes a four-frame 16 by 8 WebP through the clip maker, decodes it into a recording sink, and
// checks the frame count, running display times, pixel colours, and the rate and length reported
// to the sink.
TEST(WebpAnimationTest, FramesAndTheirDurations) {
    TempDir dir;
    const std::string name = dir.file("a.webp");
    std::vector<clips::Rgb> frames;
    for (const std::uint32_t color : {0xFF0000u, 0x00FF00u, 0x0000FFu}) frames.emplace_back(16, 8, color);
    // The white corner sets pixel (0, 0) apart from (5, 5) in this frame; the next frame must show
    // plain blue there, with no white left over.
    frames[1].fill(0, 0, 2, 2, 0xFFFFFF);
    frames.emplace_back(16, 8, 0xFFFF00);
    ASSERT_TRUE(clips::writeWebp(name, frames, {100, 250, 50, 250}));
    EXPECT_EQ(moving::webpFrameCount(name), 4);
    RecordingSink sink;
    ASSERT_EQ(moving::decodeWebpAnimation(name, sink), std::nullopt);
    ASSERT_EQ(sink.frames.size(), 4u);
    // Times add up in seconds: 100 ms, then 250 ms gives 0.35, then 50 ms gives 0.4.
    EXPECT_DOUBLE_EQ(sink.frames[1].time.start, 0.1);
    EXPECT_DOUBLE_EQ(sink.frames[1].time.end, 0.35);
    EXPECT_DOUBLE_EQ(sink.frames[2].time.end, 0.4);
    EXPECT_EQ(at(sink.frames[0], 5, 5), opaque(0xFF0000));
    EXPECT_EQ(at(sink.frames[1], 0, 0), opaque(0xFFFFFF));
    EXPECT_EQ(at(sink.frames[1], 5, 5), opaque(0x00FF00));
    EXPECT_EQ(at(sink.frames[2], 0, 0), opaque(0x0000FF));
    EXPECT_NEAR(sink.info.framesPerSecond, 4, 1e-9);  // 250 ms, the most common
    EXPECT_DOUBLE_EQ(sink.info.seconds, 0.65) << "the length, told before the frames";
}
