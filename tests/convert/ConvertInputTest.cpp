// One input of murava-convert into the picture: pictures, screens and tapes
// by their form, the import options on the way, and the frames of moving
// pictures as stills.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <string>
#include <vector>

#include "support/ClipMaker.h"
#include "support/ConvertFixture.h"
#include "support/TapeStream.h"
#include "model/Palette.h"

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

namespace {

// 64 x 48: left half red, right half white.
void writeHalves(const std::string& name) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 32; ++x) image.setPixel(x, y, qRgb(255, 0, 0));
    ASSERT_TRUE(image.save(QString::fromUtf8(name)));
}

}  // namespace

// A picture to a tape in one step, and the tape back to cells.
TEST_F(ConvertTest, PicturesScreensAndTapesIn) {
    writeHalves(dir.file("photo.PNG"));
    EXPECT_EQ(convert({dir.file("photo.PNG"), dir.file("pic.tap")}), 0) << err.str();
    EXPECT_EQ(out.str() + err.str(), "");
    EXPECT_EQ(readBytes(dir.file("pic.tap")).size(), 944u);
    EXPECT_EQ(convert({dir.file("pic.tap"), dir.file("pic.scr")}), 0) << err.str();
    EXPECT_EQ(convert({dir.file("pic.scr"), dir.file("pic.mrv")}), 0) << err.str();
    const Bytes cells = readBytes(dir.file("pic.mrv"));
    ASSERT_EQ(cells.size(), 768u);
    for (int k = 0; k < 768; ++k) ASSERT_EQ(cells[k], k % 32 < 16 ? 15 : 11) << k;
    // --from names the form whatever the extension says.
    std::filesystem::copy_file(dir.file("photo.PNG"), dir.file("photo.dat"));
    std::filesystem::copy_file(dir.file("pic.tap"), dir.file("tape.bin"));
    EXPECT_EQ(convert({"--from", "IMAGE", dir.file("photo.dat"), dir.file("a.mrv")}), 0) << err.str();
    EXPECT_EQ(convert({"--from", "tap", dir.file("tape.bin"), dir.file("b.mrv")}), 0) << err.str();
    EXPECT_EQ(readBytes(dir.file("a.mrv")), cells);
    EXPECT_EQ(readBytes(dir.file("b.mrv")), cells);
}

TEST_F(ConvertTest, ImportOptionsReachTheConversion) {
    QImage grey(64, 48, QImage::Format_RGB32);
    grey.fill(qRgb(188, 188, 188));
    ASSERT_TRUE(grey.save(QString::fromUtf8(dir.file("grey.png"))));
    QImage tall(48, 96, QImage::Format_RGB32);
    tall.fill(Qt::white);
    ASSERT_TRUE(tall.save(QString::fromUtf8(dir.file("tall.png"))));
    struct Case {
        std::vector<std::string> options;
        const char* input;
        int cell00, cell1600;  // cells (0, 0) and (16, 0)
    };
    const Case cases[] = {
        {{}, "grey.png", 6, 6},                                          // white on black bright
        {{"--match", "Display"}, "grey.png", 10, 10},                    // display colour 192 grey
        {{}, "tall.png", 11, 11},                                        // cropped: all white
        {{"--fit", "PAD", "--pad", "54"}, "tall.png", 54, 11},           // bars of blue on blue
        {{"--fit", "stretch"}, "tall.png", 11, 11},
        {{"--dither", "diffuse", "--strength", "0"}, "grey.png", 6, 6},  // no error passed on
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.options;
        args.push_back(dir.file(c.input));
        args.push_back(dir.file("out.mrv"));
        ASSERT_EQ(convert(args), 0) << err.str();
        const Bytes cells = readBytes(dir.file("out.mrv"));
        EXPECT_EQ(cells[0], c.cell00) << c.input << " " << args[0];
        EXPECT_EQ(cells[16], c.cell1600) << c.input << " " << args[0];
    }
}

TEST_F(ConvertTest, BadPicturesFailWithTheirMessage) {
    writeBytes(dir.file("text.jpg"), Bytes{'n', 'o', 'p', 'e'});
    writeBytes(dir.file("short.scr"), Bytes(100, 0));
    const struct {
        std::string name, message, cause;
    } cases[] = {
        {"text.jpg", "File format: not a picture: ", ""},
        {"short.scr", "File size: not a 6912-byte screen: ", ""},
        {"none.tap", "File open: cannot read: ", ": No such file or directory"},
        {"none.mrv", "File open: cannot read: ", ": No such file or directory"},
    };
    for (const auto& [name, message, cause] : cases) {
        EXPECT_EQ(convert({dir.file(name), dir.file("o.atr")}), 1) << name;
        EXPECT_EQ(err.str(), "murava-convert: " + message + dir.file(name) + cause + "\n");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("o.atr")));
}

// The program decodes pictures without any window system.
TEST_F(ConvertTest, CommandLineProgramImportsAPicture) {
    writeHalves(dir.file("photo.jpg"));
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + std::string(MURAVA_CONVERT) +
                                " '" + dir.file("photo.jpg") + "' '" + dir.file("photo.atr") + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const Bytes atr = readBytes(dir.file("photo.atr"));
    ASSERT_EQ(atr.size(), 768u);
    EXPECT_EQ(atr[0], palette::attributeOf(15));
    EXPECT_EQ(atr[31], palette::attributeOf(11));
}

// The frames of an animation tape may be pictures too, imported as one is.
TEST_F(ConvertTest, PicturesAsAnimationFrames) {
    writeHalves(dir.file("one.png"));
    writeBytes(dir.file("two.atr"), Bytes(768, 0x47));
    EXPECT_EQ(convert({"--fit", "stretch", dir.file("one.png"), dir.file("two.atr"), dir.file("anim.tap")}), 0) << err.str();
    EXPECT_GT(readBytes(dir.file("anim.tap")).size(), 944u);
    EXPECT_EQ(convert({"--pad", "80", dir.file("one.png"), dir.file("two.atr"), dir.file("bad.tap")}), 2);
    EXPECT_NE(err.str().find("--pad takes"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(dir.file("bad.tap")));
}
