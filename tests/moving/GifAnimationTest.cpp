#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "support/ClipMaker.h"
#include "support/TempDir.h"
#include "moving/GifAnimation.h"
#include "moving/VideoFrames.h"
#include "moving/WebpAnimation.h"

// The frames of moving pictures as the decoders hand them on: canvases as
// browsers compose them, display times, only the frames wanted.
namespace {

using clips::GifRecord;
using clips::solidRecord;

struct SeenFrame {
    moving::FrameTime time;
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgba;  // 0xRRGGBBAA per pixel
};

// Takes every frame (or those `take` picks) and keeps a copy of each.
class RecordingSink : public moving::FrameSink {
public:
    moving::ClipInfo info;
    std::vector<SeenFrame> frames;
    std::vector<moving::FrameTime> offered;
    bool (*take)(moving::FrameTime) = [](moving::FrameTime) { return true; };
    int stopAfter = 1 << 30;

    moving::FrameNeed begin(const moving::ClipInfo& clip) override {
        info = clip;
        return moving::FrameTake;
    }
    moving::FrameNeed wants(moving::FrameTime time) override {
        if (int(frames.size()) >= stopAfter) return moving::FrameStop;
        offered.push_back(time);
        return take(time) ? moving::FrameTake : moving::FrameSkip;
    }
    void frame(const imaging::Srgb8Image& image, moving::FrameTime time) override {
        SeenFrame seen{time, image.width, image.height, {}};
        const imaging::ChannelOffsets o = imaging::channelOffsets(image.layout);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const std::uint8_t* p = image.pixels + y * image.stride + x * o.bytesPerPixel;
                seen.rgba.push_back(std::uint32_t(p[o.red]) << 24 | p[o.green] << 16 | p[o.blue] << 8 | (o.alpha < 0 ? 0xFF : p[o.alpha]));
            }
        frames.push_back(std::move(seen));
    }
};

std::uint32_t opaque(std::uint32_t rgb) { return rgb << 8 | 0xFF; }
constexpr std::uint32_t Clear = 0;  // transparent black, where nothing was drawn

std::uint32_t at(const SeenFrame& f, int x, int y) { return f.rgba[std::size_t(y) * f.width + x]; }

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

TEST(WebpAnimationTest, FramesAndTheirDurations) {
    TempDir dir;
    const std::string name = dir.file("a.webp");
    std::vector<clips::Rgb> frames;
    for (const std::uint32_t color : {0xFF0000u, 0x00FF00u, 0x0000FFu}) frames.emplace_back(16, 8, color);
    frames[1].fill(0, 0, 2, 2, 0xFFFFFF);
    frames.emplace_back(16, 8, 0xFFFF00);
    ASSERT_TRUE(clips::writeWebp(name, frames, {100, 250, 50, 250}));
    EXPECT_EQ(moving::webpFrameCount(name), 4);
    RecordingSink sink;
    ASSERT_EQ(moving::decodeWebpAnimation(name, sink), std::nullopt);
    ASSERT_EQ(sink.frames.size(), 4u);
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

// A 25 fps video: frames every 0.04 s from 0, scaled to keep 8 pixels a
// cell; the bars land where they were drawn.
TEST(VideoFramesTest, FramesTimedAndScaled) {
    TempDir dir;
    const std::string name = dir.file("v.mp4");
    std::vector<clips::Rgb> frames;
    for (int j = 0; j < 10; ++j) frames.push_back(clips::barFrame(j, 16));  // 512 x 384
    ASSERT_TRUE(clips::writeVideo(name, frames, 25));
    RecordingSink sink;
    ASSERT_EQ(moving::decodeVideoFrames(name, 0, sink), std::nullopt);
    ASSERT_EQ(sink.frames.size(), 10u);
    EXPECT_NEAR(sink.info.framesPerSecond, 25, 1e-6);
    for (int j = 0; j < 10; ++j) {
        const SeenFrame& f = sink.frames[std::size_t(j)];
        EXPECT_NEAR(f.time.start, 0.04 * j, 1e-6);
        EXPECT_NEAR(f.time.end, 0.04 * (j + 1), 1e-6);
        ASSERT_EQ(f.width, 256);
        ASSERT_EQ(f.height, 192);
        EXPECT_GT(at(f, 24 * j + 12, 96) >> 24, 0xF0u) << "frame " << j << ": inside the bar";
        EXPECT_LT(at(f, (24 * j + 100) % 256, 96) >> 24, 0x10u) << "frame " << j << ": outside it";
    }
}

// Seeking to a time decodes from the key frame before it; frames before the
// time are offered (and skipped by the sink), none after a stop.
TEST(VideoFramesTest, SeeksTowardsTheStart) {
    TempDir dir;
    const std::string name = dir.file("v.mkv");
    std::vector<clips::Rgb> frames;
    for (int j = 0; j < 50; ++j) frames.push_back(clips::barFrame(j % 10));
    ASSERT_TRUE(clips::writeVideo(name, frames, 25));
    RecordingSink sink;
    sink.take = [](moving::FrameTime t) { return t.start >= 1.0 - 1e-6; };
    sink.stopAfter = 3;
    ASSERT_EQ(moving::decodeVideoFrames(name, 1.0, sink), std::nullopt);
    ASSERT_EQ(sink.frames.size(), 3u);
    EXPECT_NEAR(sink.frames[0].time.start, 1.0, 1e-6);
    EXPECT_NEAR(sink.frames[2].time.start, 1.08, 1e-6);
}

// An H.264 picture no other refers to is not decoded when its frame is not
// wanted; the frames that are wanted come out as they would anyway.
TEST(VideoFramesTest, UnwantedUnreferencedPicturesAreNotDecoded) {
    TempDir dir;
    const std::string name = dir.file("b.mp4");
    std::vector<clips::Rgb> frames;
    for (int j = 0; j < 40; ++j) frames.push_back(clips::barFrame(j % 10));
    ASSERT_TRUE(clips::writeVideo(name, frames, 25));  // x264's default GOP: B-frames, some unreferenced
    RecordingSink every, fifth;
    moving::VideoCounts all, some;
    ASSERT_EQ(moving::decodeVideoFrames(name, 0, every, &all), std::nullopt);
    fifth.take = [](moving::FrameTime t) { return std::lround(t.start * 25) % 5 == 0; };
    ASSERT_EQ(moving::decodeVideoFrames(name, 0, fifth, &some), std::nullopt);
    EXPECT_EQ(all.decoded, 40);
    EXPECT_EQ(all.skipped, 0);
    EXPECT_GT(some.skipped, 0);
    EXPECT_EQ(some.decoded + some.skipped, 40);
    ASSERT_EQ(fifth.frames.size(), 8u);
    for (std::size_t i = 0; i < fifth.frames.size(); ++i) {
        EXPECT_NEAR(fifth.frames[i].time.start, 0.2 * double(i), 1e-6);
        EXPECT_EQ(fifth.frames[i].rgba, every.frames[5 * i].rgba) << "frame " << 5 * i;
    }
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
