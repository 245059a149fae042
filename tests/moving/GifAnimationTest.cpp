#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "support/ClipMaker.h"
#include "support/RecordingSink.h"
#include "support/TempDir.h"
#include "moving/GifAnimation.h"
#include "moving/VideoFrames.h"
#include "moving/WebpAnimation.h"

// The frames of animated GIFs as the decoder hands them on: canvases as
// browsers compose them, display times, only the frames wanted.
namespace {

using clips::GifRecord;
using clips::solidRecord;

// A 16 x 8 screen: red everywhere, then a blue 4 x 4 square at (0, 0) with
// the disposal under test, then a 4 x 4 record at (8, 4) whose left half is
// transparent, over a green square that frame 1 does not touch.
struct DisposalCase {
    const char* name;
    int disposal;
    std::uint32_t squareAfter;  // what (0, 0) shows in frame 2
};

class GifDisposalTest : public ::testing::TestWithParam<DisposalCase> {};

TEST_P(GifDisposalTest, ComposesAsBrowsersDo) {
    TempDir dir;
    const std::string name = dir.file("d.gif");
    GifRecord square = solidRecord(0, 0, 4, 4, 4);
    square.disposal = GetParam().disposal;
    GifRecord half = solidRecord(8, 4, 4, 4, 3);
    half.transparent = 7;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x) half.indices[std::size_t(y * 4 + x)] = 7;
    GifRecord red = solidRecord(0, 0, 16, 8, 2);
    red.disposal = 1;
    ASSERT_TRUE(clips::writeGif(name, 16, 8, {red, square, half}));
    RecordingSink sink;
    ASSERT_EQ(moving::decodeGifAnimation(name, sink), std::nullopt);
    ASSERT_EQ(sink.frames.size(), 3u);
    EXPECT_EQ(at(sink.frames[0], 0, 0), opaque(0xFF0000));
    EXPECT_EQ(at(sink.frames[1], 0, 0), opaque(0x0000FF));
    EXPECT_EQ(at(sink.frames[1], 5, 0), opaque(0xFF0000));
    const SeenFrame& last = sink.frames[2];
    EXPECT_EQ(at(last, 0, 0), GetParam().squareAfter);
    EXPECT_EQ(at(last, 3, 3), GetParam().squareAfter);
    EXPECT_EQ(at(last, 4, 0), opaque(0xFF0000)) << "outside the disposed square";
    EXPECT_EQ(at(last, 8, 4), opaque(0xFF0000)) << "a transparent pixel shows what is below";
    EXPECT_EQ(at(last, 10, 4), opaque(0x00FF00));
}

INSTANTIATE_TEST_SUITE_P(Disposals, GifDisposalTest,
                         ::testing::Values(DisposalCase{"unspecified", 0, opaque(0x0000FF)}, DisposalCase{"leave", 1, opaque(0x0000FF)},
                                           DisposalCase{"background", 2, Clear}, DisposalCase{"previous", 3, opaque(0xFF0000)}),
                         [](const auto& info) { return std::string(info.param.name); });

// Delays in hundredths; 0 and 1 show as 10. The own rate is the most common delay's.
TEST(GifAnimationTest, DelaysGiveDisplayTimes) {
    TempDir dir;
    const std::string name = dir.file("t.gif");
    const int delays[] = {10, 0, 30, 1, 25};
    const double starts[] = {0, 0.1, 0.2, 0.5, 0.6, 0.85};
    std::vector<GifRecord> records;
    for (const int delay : delays) records.push_back(solidRecord(0, 0, 4, 4, 1, delay));
    ASSERT_TRUE(clips::writeGif(name, 4, 4, records));
    EXPECT_EQ(moving::gifFrameCount(name), 5);
    RecordingSink sink;
    ASSERT_EQ(moving::decodeGifAnimation(name, sink), std::nullopt);
    ASSERT_EQ(sink.frames.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(sink.frames[i].time.start, starts[i]) << i;
        EXPECT_DOUBLE_EQ(sink.frames[i].time.end, starts[i + 1]) << i;
    }
    EXPECT_NEAR(sink.info.framesPerSecond, 10, 1e-9);
    EXPECT_DOUBLE_EQ(sink.info.seconds, 0.85) << "the length, told before the frames";
    EXPECT_EQ(sink.info.width, 4);
}

// Frames the sink skips are composed all the same (the next draws over
// them) but not handed on; a stop ends the decode.
TEST(GifAnimationTest, SkippedFramesStillCompose) {
    TempDir dir;
    const std::string name = dir.file("s.gif");
    GifRecord one = solidRecord(0, 0, 8, 8, 2), two = solidRecord(0, 0, 4, 8, 3), three = solidRecord(6, 0, 2, 2, 4);
    one.disposal = two.disposal = 1;
    ASSERT_TRUE(clips::writeGif(name, 8, 8, {one, two, three, solidRecord(0, 0, 8, 8, 0)}));
    RecordingSink sink;
    sink.take = [](moving::FrameTime t) { return t.start > 0.15; };
    sink.stopAfter = 1;
    ASSERT_EQ(moving::decodeGifAnimation(name, sink), std::nullopt);
    ASSERT_EQ(sink.frames.size(), 1u);
    EXPECT_EQ(sink.offered.size(), 3u) << "the fourth frame was not needed";
    EXPECT_EQ(at(sink.frames[0], 0, 0), opaque(0x00FF00));
    EXPECT_EQ(at(sink.frames[0], 5, 5), opaque(0xFF0000));
    EXPECT_EQ(at(sink.frames[0], 7, 0), opaque(0x0000FF));
}

// Damaged, cut short or not moving pictures at all: a failure, never a crash.
TEST(MovingDecodeTest, DamagedFilesFail) {
    TempDir dir;
    std::vector<GifRecord> records;
    for (int i = 0; i < 4; ++i) records.push_back(solidRecord(0, 0, 32, 24, std::uint8_t(i)));
    ASSERT_TRUE(clips::writeGif(dir.file("g.gif"), 32, 24, records));
    std::vector<clips::Rgb> frames;
    for (int j = 0; j < 6; ++j) frames.push_back(clips::barFrame(j));
    ASSERT_TRUE(clips::writeWebp(dir.file("w.webp"), frames, std::vector<int>(6, 100)));
    ASSERT_TRUE(clips::writeVideo(dir.file("v.mp4"), frames, 10));
    for (const char* original : {"g.gif", "w.webp", "v.mp4"}) {
        Bytes bytes = readBytes(dir.file(original));
        writeBytes(dir.file("cut"), Bytes(bytes.begin(), bytes.begin() + long(bytes.size() * 2 / 3)));
        RecordingSink gif, webp, video;
        EXPECT_EQ(std::string(original) == "g.gif" ? moving::decodeGifAnimation(dir.file("cut"), gif) :
                  std::string(original) == "w.webp" ? moving::decodeWebpAnimation(dir.file("cut"), webp) :
                                                      moving::decodeVideoFrames(dir.file("cut"), 0, video),
                  DecodeDamaged) << original << " cut short";
    }
    writeBytes(dir.file("text"), Bytes(200, 'x'));
    RecordingSink sink;
    EXPECT_EQ(moving::decodeGifAnimation(dir.file("text"), sink), DecodeNotPicture);
    EXPECT_EQ(moving::decodeWebpAnimation(dir.file("text"), sink), DecodeNotPicture);
    EXPECT_NE(moving::decodeVideoFrames(dir.file("text"), 0, sink), std::nullopt);
    EXPECT_EQ(moving::decodeGifAnimation(dir.file("missing"), sink), DecodeCannotRead);
    EXPECT_EQ(moving::decodeVideoFrames(dir.file("missing"), 0, sink), DecodeCannotRead);
    EXPECT_TRUE(sink.frames.empty());
}

}  // namespace
