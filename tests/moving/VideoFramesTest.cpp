#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

#include "support/ClipMaker.h"
#include "support/ConvertFixture.h"
#include "support/RecordingSink.h"
#include "support/TempDir.h"
#include "moving/VideoFrames.h"
#include "pipeline/Orientation.h"

// Hostile clips for the video reader, made by ffmpeg and then cut, edited
// or given a lying header: each is refused with its cause or read as a
// player shows it, never turned into frames of garbage.
namespace {

// Keeps the frames it takes as RGB bytes; stops once it has `stopAfter`.
class KeepingSink : public moving::FrameSink {
public:
    moving::ClipInfo info;
    std::vector<std::vector<std::uint8_t>> frames;
    int begins = 0;
    int stopAfter = 1 << 30;

    moving::FrameNeed begin(const moving::ClipInfo& clip) override {
        ++begins;
        info = clip;
        return moving::FrameTake;
    }
    moving::FrameNeed wants(moving::FrameTime) override { return int(frames.size()) >= stopAfter ? moving::FrameStop : moving::FrameTake; }
    void frame(const imaging::Srgb8Image& image, moving::FrameTime) override {
        EXPECT_EQ(image.layout, imaging::PixelRgb);
        std::vector<std::uint8_t> rgb;
        for (int y = 0; y < image.height; ++y)
            rgb.insert(rgb.end(), image.pixels + y * image.stride, image.pixels + y * image.stride + image.width * 3);
        frames.push_back(std::move(rgb));
    }
    std::uint32_t rgbAt(std::size_t frame, int x, int y) const {
        const std::uint8_t* p = &frames[frame][(std::size_t(y) * info.width + x) * 3];
        return std::uint32_t(p[0]) << 16 | p[1] << 8 | p[2];
    }
};

std::vector<clips::Rgb> bars(int count, int cell = 8) {
    std::vector<clips::Rgb> frames;
    for (int j = 0; j < count; ++j) frames.push_back(clips::barFrame(j % 10, cell));
    return frames;
}

// How each container of the converter's list is written by the tests.
struct Container {
    const char* name;
    const char* encoding;
};
const Container Containers[] = {
    {"index-last.mp4", clips::H264Encoding},
    {"index-first.mp4", "-c:v libx264 -crf 4 -pix_fmt yuv420p -movflags +faststart"},
    {"clip.mov", clips::H264Encoding},
    {"clip.mkv", clips::H264Encoding},
    {"clip.webm", "-c:v libvpx-vp9 -deadline realtime -b:v 400k"},
    {"clip.avi", "-c:v mpeg4 -q:v 3"},
};

class VideoCutTest : public ::testing::TestWithParam<Container> {
protected:
    TempDir dir;
};

// 4 s at 25 fps, cut at 10, 50 and 90 % of its bytes: refused as damaged,
// with the cut's place when the stream is there to say it; the first
// frames, before any cut, are read without a word.
TEST_P(VideoCutTest, CutClipsAreDamagedExceptBeforeTheCut) {
    const std::string whole = dir.file(GetParam().name);
    ASSERT_TRUE(clips::writeVideo(whole, bars(100), 25, GetParam().encoding));
    KeepingSink all;
    ASSERT_EQ(moving::decodeVideoFrames(whole, 0, all), std::nullopt);
    EXPECT_EQ(all.frames.size(), 100u);
    const Bytes bytes = readBytes(whole);
    for (const int percent : {10, 50, 90}) {
        const std::string cut = dir.file(std::to_string(percent) + "-" + GetParam().name);
        writeBytes(cut, Bytes(bytes.begin(), bytes.begin() + long(bytes.size() * percent / 100)));
        KeepingSink sink;
        moving::VideoCounts counts;
        EXPECT_EQ(moving::decodeVideoFrames(cut, 0, sink, &counts), DecodeDamaged) << percent << " %";
        EXPECT_TRUE(counts.fault == moving::VideoFaultCut || counts.fault == moving::VideoFaultHeader) << percent << " %";
        if (counts.fault == moving::VideoFaultCut) {
            EXPECT_LT(counts.at, counts.declared);
            EXPECT_EQ(moving::videoFaultCause(counts).rfind("the clip is cut short at ", 0), 0u) << moving::videoFaultCause(counts);
            if (counts.at < 0.12) continue;  // not even two frames came before it
            KeepingSink first;
            first.stopAfter = 2;
            EXPECT_EQ(moving::decodeVideoFrames(cut, 0, first), std::nullopt) << percent << " %: the frames before the cut";
            EXPECT_EQ(first.frames, std::vector(all.frames.begin(), all.frames.begin() + 2));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Containers, VideoCutTest, ::testing::ValuesIn(Containers),
                         [](const auto& info) { return std::to_string(info.index); });

// An mp4 whose middle fifth is overwritten: the decoder's errors make it damaged.
TEST(VideoDamageTest, OverwrittenMiddleIsDamaged) {
    TempDir dir;
    const std::string name = dir.file("v.mp4");
    ASSERT_TRUE(clips::writeVideo(name, bars(100), 25));
    Bytes bytes = readBytes(name);
    std::mt19937 noise(7);
    for (std::size_t k = bytes.size() * 2 / 5; k < bytes.size() * 3 / 5; ++k) bytes[k] = std::uint8_t(noise());
    writeBytes(name, bytes);
    KeepingSink sink;
    moving::VideoCounts counts;
    EXPECT_EQ(moving::decodeVideoFrames(name, 0, sink, &counts), DecodeDamaged);
    EXPECT_EQ(counts.fault, moving::VideoFaultCorrupt);
    EXPECT_GT(counts.at, 0.5);
    EXPECT_LT(counts.at, 3.5);
}

// Bytes of an ffmpeg-made file replaced where they first occur.
void patch(const std::string& name, const Bytes& from, const Bytes& to) {
    Bytes bytes = readBytes(name);
    const auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    ASSERT_NE(at, bytes.end());
    std::copy(to.begin(), to.end(), at);
    writeBytes(name, bytes);
}

// Matroska's PixelWidth (B0) and PixelHeight (BA) of a 512 x 384 clip, two bytes each.
void declareSize(const std::string& mkv, int width, int height) {
    patch(mkv, {0xB0, 0x82, 0x02, 0x00}, {0xB0, 0x82, std::uint8_t(width >> 8), std::uint8_t(width)});
    patch(mkv, {0xBA, 0x82, 0x01, 0x80}, {0xBA, 0x82, std::uint8_t(height >> 8), std::uint8_t(height)});
}

// A header past the limit is refused before a frame is decoded; one at the
// limit over 512 x 384 data gives the frames of the data's own size.
TEST(VideoSizeTest, DeclaredSizesAreCheckedBeforeTheyCost) {
    TempDir dir;
    const std::string honest = dir.file("honest.mkv");
    ASSERT_TRUE(clips::writeVideo(honest, bars(10, 16), 25));
    KeepingSink truth;
    ASSERT_EQ(moving::decodeVideoFrames(honest, 0, truth), std::nullopt);
    for (const auto& [width, height] : {std::pair{16000, 16000}, {7681, 4320}, {7680, 4320}}) {
        const std::string lying = dir.file(std::to_string(width) + ".mkv");
        std::filesystem::copy_file(honest, lying);
        declareSize(lying, width, height);
        KeepingSink sink;
        moving::VideoCounts counts;
        const auto failure = moving::decodeVideoFrames(lying, 0, sink, &counts);
        if (std::int64_t(width) * height > moving::MaxVideoPixels) {
            EXPECT_EQ(failure, DecodeTooLarge) << width << " x " << height;
            EXPECT_EQ(counts.decoded, 0);
            EXPECT_EQ(sink.begins, 0);
        } else {
            EXPECT_EQ(failure, std::nullopt) << width << " x " << height;
            EXPECT_EQ(sink.info.width, 256);
            EXPECT_EQ(sink.info.height, 192);
            EXPECT_EQ(sink.frames, truth.frames);
        }
    }
}

// A stream whose frames change size half way (two raw H.264 streams one
// after the other) is damaged at the change.
TEST(VideoSizeTest, FramesThatChangeSizeAreDamaged) {
    TempDir dir;
    ASSERT_TRUE(clips::writeVideo(dir.file("a.h264"), bars(10), 25));
    ASSERT_TRUE(clips::writeVideo(dir.file("b.h264"), bars(10, 16), 25));
    Bytes both = readBytes(dir.file("a.h264"));
    const Bytes second = readBytes(dir.file("b.h264"));
    both.insert(both.end(), second.begin(), second.end());
    writeBytes(dir.file("ab.h264"), both);
    KeepingSink sink;
    moving::VideoCounts counts;
    EXPECT_EQ(moving::decodeVideoFrames(dir.file("ab.h264"), 0, sink, &counts), DecodeDamaged);
    EXPECT_EQ(counts.fault, moving::VideoFaultSize);
    EXPECT_EQ(counts.width, 512);
    EXPECT_EQ(sink.frames.size(), 10u);
}

// The frame the orientation tests turn: 256 x 192 (never scaled, either way
// up), red at its top left, green at its top right, blue at its bottom left.
clips::Rgb markedFrame() {
    clips::Rgb frame(256, 192, 0x000000);
    frame.fill(0, 0, 48, 36, 0xFF0000);
    frame.fill(208, 0, 48, 36, 0x00FF00);
    frame.fill(0, 156, 48, 36, 0x0000FF);
    return frame;
}

// The display matrix of an mp4's track header (a b u / c d v / x y w from
// byte 44 after "tkhd"), a to d given as -1, 0 or 1.
void setTrackMatrix(const std::string& mp4, int a, int b, int c, int d, int width, int height) {
    Bytes bytes = readBytes(mp4);
    const Bytes tkhd = {'t', 'k', 'h', 'd'};
    const auto box = std::search(bytes.begin(), bytes.end(), tkhd.begin(), tkhd.end());
    ASSERT_NE(box, bytes.end());
    const auto put = [&](int index, std::int32_t value) {
        for (int k = 0; k < 4; ++k) box[44 + 4 * index + k] = std::uint8_t(std::uint32_t(value) >> (24 - 8 * k));
    };
    constexpr std::int32_t One = 1 << 16, OneW = 1 << 30;  // 16.16 and, for w, 2.30
    // The shift that brings the turned frame back to positive coordinates.
    const int x = (a < 0 ? width : 0) + (c < 0 ? height : 0), y = (b < 0 ? width : 0) + (d < 0 ? height : 0);
    const std::int32_t matrix[9] = {a * One, b * One, 0, c * One, d * One, 0, x * One, y * One, OneW};
    for (int k = 0; k < 9; ++k) put(k, matrix[k]);
    writeBytes(mp4, bytes);
}

struct Turn {
    int a, b, c, d;
    int orientation;  // the EXIF orientation it is
};

class VideoOrientationTest : public ::testing::TestWithParam<Turn> {};

// Each of the eight matrices of quarter turns and mirrors puts the marks
// where pipeline/Orientation.h puts the same EXIF orientation's pixels.
TEST_P(VideoOrientationTest, FramesTurnedUprightBeforeTheFit) {
    const Turn turn = GetParam();
    TempDir dir;
    const std::string name = dir.file("turned.mp4");
    ASSERT_TRUE(clips::writeVideo(name, {markedFrame(), markedFrame()}, 25));
    setTrackMatrix(name, turn.a, turn.b, turn.c, turn.d, 256, 192);
    KeepingSink sink;
    ASSERT_EQ(moving::decodeVideoFrames(name, 0, sink), std::nullopt);
    ASSERT_EQ(sink.frames.size(), 2u);
    const decode::PictureSize upright = decode::uprightSize({256, 192}, turn.orientation);
    ASSERT_EQ(sink.info.width, upright.width);
    ASSERT_EQ(sink.info.height, upright.height);
    for (const auto& [x, y, rgb] : {std::tuple{24, 18, 0xFF0000u}, {232, 18, 0x00FF00u}, {24, 174, 0x0000FFu}, {128, 96, 0u}}) {
        const decode::PixelAt to = decode::uprightPixel({x, y}, {256, 192}, turn.orientation);
        const std::uint32_t seen = sink.rgbAt(1, to.x, to.y);
        for (const int shift : {16, 8, 0})
            EXPECT_NEAR(int(seen >> shift & 0xFF), int(rgb >> shift & 0xFF), 24)
                << "orientation " << turn.orientation << ": the pixel from " << x << ", " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Matrices, VideoOrientationTest,
                         ::testing::Values(Turn{1, 0, 0, 1, 1}, Turn{-1, 0, 0, 1, 2}, Turn{-1, 0, 0, -1, 3}, Turn{1, 0, 0, -1, 4},
                                           Turn{0, 1, 1, 0, 5}, Turn{0, 1, -1, 0, 6}, Turn{0, -1, -1, 0, 7}, Turn{0, -1, 1, 0, 8}),
                         [](const auto& info) { return "orientation" + std::to_string(info.param.orientation); });

// ffmpeg's own rotate tag (which its tool turns the frames by when it
// decodes) gives what the tool shows: a quarter turn clockwise for 90.
TEST(VideoOrientationTest, AsFfmpegShowsItsRotateTag) {
    TempDir dir;
    ASSERT_TRUE(clips::writeVideo(dir.file("flat.mp4"), {markedFrame()}, 25));
    const std::string turned = dir.file("turned.mp4"), shown = dir.file("shown.rgb");
    const std::string command = "ffmpeg -nostdin -loglevel error -y -i '" + dir.file("flat.mp4") + "' -c copy -metadata:s:v rotate=90 '" +
                                turned + "' && ffmpeg -nostdin -loglevel error -y -i '" + turned +
                                "' -f rawvideo -pix_fmt rgb24 '" + shown + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    KeepingSink sink;
    ASSERT_EQ(moving::decodeVideoFrames(turned, 0, sink), std::nullopt);
    ASSERT_EQ(sink.info.width, 192);
    ASSERT_EQ(sink.info.height, 256);
    const Bytes theirs = readBytes(shown);
    ASSERT_EQ(theirs.size(), 192u * 256 * 3);
    int differ = 0;
    for (std::size_t k = 0; k < theirs.size(); ++k) differ += std::abs(int(theirs[k]) - int(sink.frames[0][k])) > 24;
    EXPECT_LT(differ, int(theirs.size() / 100)) << "bytes unlike ffmpeg's upright frame";
}

// The module is found beside the test program (the build tree's link), and
// a missing file is one that cannot be read, not a missing reader.
TEST(VideoModuleTest, FoundBesideTheProgram) {
    EXPECT_EQ(moving::loadVideoReader(), "");
    KeepingSink sink;
    moving::VideoCounts counts;
    EXPECT_EQ(moving::decodeVideoFrames("/nonexistent/clip.mp4", 0, sink, &counts), DecodeCannotRead);
    EXPECT_EQ(counts.fault, moving::VideoFaultNone);
}

// The converter's words for a video: one line naming the file and the cause.
class VideoWordsTest : public ConvertFixture {};

TEST_F(VideoWordsTest, FailuresSayVideo) {
    const std::string audio = dir.file("sound.mkv");
    ASSERT_EQ(std::system(("ffmpeg -nostdin -loglevel error -f lavfi -i sine -t 1 '" + audio + "'").c_str()), 0);
    EXPECT_EQ(convert({audio, dir.file("a.tap")}), 1);
    EXPECT_EQ(err.str(), "murava-convert: File format: no video stream: " + audio + "\n");
    const std::string clip = dir.file("clip.mkv");
    ASSERT_TRUE(clips::writeVideo(clip, bars(100), 25));
    const Bytes bytes = readBytes(clip);
    writeBytes(clip, Bytes(bytes.begin(), bytes.begin() + long(bytes.size() / 2)));
    EXPECT_EQ(convert({clip, dir.file("c.tap")}), 1);
    EXPECT_EQ(err.str().rfind("murava-convert: File format: damaged video: " + clip + ": the clip is cut short at ", 0), 0u) << err.str();
    const std::string line = err.str();
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("c.tap")));
    EXPECT_EQ(convert({"--duration", "0.5", clip, dir.file("c.tap")}), 0) << err.str();
    EXPECT_EQ(err.str(), "");
}

}  // namespace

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
