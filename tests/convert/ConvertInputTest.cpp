#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/ClipMaker.h"
#include "support/ConvertFixture.h"
#include "support/TapeStream.h"

// A frame of a moving picture gets exactly the cells a still picture of the
// same pixels gets with the same options: murava-convert's animation tape
// against its attribute file of a still, for every import option.
namespace {

using clips::GifRecord;
using clips::Rgb;

// Smooth ramps in every channel, of a size that fits no cell grid, so that
// each option has something to change.
Rgb ramps(int width, int height, int seed) {
    Rgb picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &picture.pixels[(std::size_t(y) * width + x) * 3];
            p[0] = std::uint8_t((x * 255 / (width - 1) + seed * 40) % 256);
            p[1] = std::uint8_t(y * 255 / (height - 1));
            p[2] = std::uint8_t((x + y + seed * 17) * 3 % 256);
        }
    return picture;
}

// The eight GIF colours in a pattern of rectangles, with transparent ones.
GifRecord patches(int width, int height, int seed) {
    GifRecord r = clips::solidRecord(0, 0, width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) r.indices[std::size_t(y * width + x)] = std::uint8_t((x / 5 + y / 3 * 3 + seed) % 8);
    r.transparent = 6;
    r.disposal = 2;  // each frame on a clear screen, as a still shows it
    return r;
}

struct OptionCase {
    const char* name;
    std::vector<std::string> options;
};

void PrintTo(const OptionCase& c, std::ostream* out) { *out << c.name; }

const OptionCase OptionCases[] = {
    {"defaults", {}},
    {"padded", {"--fit", "pad", "--pad", "30"}},
    {"stretched", {"--fit", "stretch"}},
    {"display_colours", {"--match", "display"}},
    {"diffused", {"--dither", "diffuse"}},
    {"diffused_weakly", {"--dither", "diffuse", "--strength", "0.4"}},
    {"brighter", {"--brightness", "0.2"}},
    {"harder", {"--contrast", "1.6"}},
    {"more_colourful", {"--saturation", "2"}},
    {"greyed", {"--saturation", "0"}},
    {"gamma", {"--gamma", "4"}},
    {"everything", {"--gamma", "0.5", "--contrast", "0.8", "--brightness", "-0.1", "--fit", "pad", "--pad", "9", "--dither",
                    "diffuse"}},
};

class FramesAsStillsTest : public ConvertFixture, public ::testing::WithParamInterface<OptionCase> {
protected:
    std::vector<std::string> with(std::vector<std::string> args) const {
        std::vector<std::string> all = GetParam().options;
        all.insert(all.end(), args.begin(), args.end());
        return all;
    }
    // The cells murava-convert gives a still file, as attribute bytes.
    Bytes still(const std::string& file) {
        EXPECT_EQ(convert(with({file, dir.file("still.atr")})), 0) << err.str();
        return readBytes(dir.file("still.atr"));
    }
    std::vector<Bytes> frames(const std::string& file) {
        EXPECT_EQ(convert(with({"--hold", "0", file, dir.file("moving.tap")})), 0) << err.str();
        return framesOnTape(readBytes(dir.file("moving.tap")));
    }
};

TEST_P(FramesAsStillsTest, WebpFramesAreStills) {
    const std::vector<Rgb> pictures = {ramps(100, 60, 0), ramps(100, 60, 1)};
    ASSERT_TRUE(clips::writeWebp(dir.file("moving.webp"), pictures, {100, 100}));
    const std::vector<Bytes> tape = frames(dir.file("moving.webp"));
    ASSERT_EQ(tape.size(), 2u);
    EXPECT_EQ(tape[0], still(dir.file("moving.webp"))) << "imported as a still: its first frame";
    for (std::size_t j = 0; j < pictures.size(); ++j) {
        ASSERT_TRUE(clips::writeWebp(dir.file("still.webp"), {pictures[j]}, {100}));
        EXPECT_EQ(tape[j], still(dir.file("still.webp"))) << "frame " << j;
    }
}

TEST_P(FramesAsStillsTest, GifFramesAreStills) {
    const std::vector<GifRecord> records = {patches(90, 50, 0), patches(90, 50, 3)};
    ASSERT_TRUE(clips::writeGif(dir.file("moving.gif"), 90, 50, records));
    const std::vector<Bytes> tape = frames(dir.file("moving.gif"));
    ASSERT_EQ(tape.size(), 2u);
    EXPECT_EQ(tape[0], still(dir.file("moving.gif"))) << "imported as a still: its first frame";
    for (std::size_t j = 0; j < records.size(); ++j) {
        ASSERT_TRUE(clips::writeGif(dir.file("still.gif"), 90, 50, {records[j]}));
        EXPECT_EQ(tape[j], still(dir.file("still.gif"))) << "frame " << j;
    }
}

INSTANTIATE_TEST_SUITE_P(Options, FramesAsStillsTest, ::testing::ValuesIn(OptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A first frame larger than its screen is clipped to the screen, whether
// it is imported as a still or as frame 0 of a tape: a 64 x 48 screen
// whose first frame is 128 x 96, red where the screen is and blue beyond.
TEST_F(ConvertFixture, AGifFrameIsClippedToItsScreenAsAStillAndAsAFrame) {
    GifRecord big = clips::solidRecord(0, 0, 128, 96, 4);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) big.indices[std::size_t(y * 128 + x)] = 2;
    ASSERT_TRUE(clips::writeGif(dir.file("big.gif"), 64, 48, {big, clips::solidRecord(0, 0, 64, 48, 1)}));
    ASSERT_EQ(convert({dir.file("big.gif"), dir.file("still.atr")}), 0) << err.str();
    const Bytes still = readBytes(dir.file("still.atr"));
    ASSERT_EQ(still.size(), 768u);
    EXPECT_EQ(std::count(still.begin(), still.end(), still[0]), 768) << "every cell red";
    ASSERT_EQ(convert({"--hold", "0", dir.file("big.gif"), dir.file("moving.tap")}), 0) << err.str();
    const std::vector<Bytes> tape = framesOnTape(readBytes(dir.file("moving.tap")));
    ASSERT_EQ(tape.size(), 2u);
    EXPECT_EQ(tape[0], still);
    EXPECT_NE(tape[1], still);
}

// The adjustments reach the frames of every moving form: mid-grey frames
// become other cells with each.
class AdjustedClipTest : public ConvertFixture {
protected:
    std::vector<Rgb> greys() const {
        std::vector<Rgb> pictures;
        for (std::uint32_t level : {0x606060u, 0x909090u, 0x607080u, 0x806040u}) pictures.emplace_back(64, 48, level);
        return pictures;
    }
    Bytes tape(const std::string& clip, std::vector<std::string> options) {
        options.insert(options.end(), {clip, dir.file("out.tap")});
        EXPECT_EQ(convert(options), 0) << err.str();
        return readBytes(dir.file("out.tap"));
    }
    void expectEachAdjustmentChanges(const std::string& clip) {
        const Bytes plain = tape(clip, {});
        for (const std::vector<std::string>& adjustment :
             {std::vector<std::string>{"--gamma", "4"}, {"--brightness", "0.3"}, {"--contrast", "3"}, {"--saturation", "4"}})
            EXPECT_NE(tape(clip, adjustment), plain) << clip << " " << adjustment[0];
    }
};

TEST_F(AdjustedClipTest, WebpGifAndVideoTapesChange) {
    ASSERT_TRUE(clips::writeWebp(dir.file("c.webp"), greys(), {100, 100, 100, 100}));
    expectEachAdjustmentChanges(dir.file("c.webp"));
    ASSERT_TRUE(clips::writeVideo(dir.file("c.mp4"), greys(), 10));
    expectEachAdjustmentChanges(dir.file("c.mp4"));
    // The GIF's colours are its own: grey, and a dull orange for saturation.
    std::vector<GifRecord> records;
    for (std::uint8_t index : {0, 1, 2, 3}) records.push_back(clips::solidRecord(0, 0, 64, 48, index));
    ASSERT_TRUE(clips::writeGif(dir.file("c.gif"), 64, 48, records));
    const Bytes plain = tape(dir.file("c.gif"), {});
    EXPECT_NE(tape(dir.file("c.gif"), {"--brightness", "-0.3"}), plain);
    EXPECT_NE(tape(dir.file("c.gif"), {"--contrast", "0.3"}), plain);
}

}  // namespace
