/*
 * Runs clips through the converter and reads the finished tape back to see what each tape frame
 * shows. The clips carry a bar whose place tells the number of the source frame, starting again
 * after ten, so a list of bars is a list of the source frames sampled. Rates, cuts, mixed inputs
 * and refusals are checked that way or by exit code and message. The tests at the end use frames
 * of random cells instead, which overfill the memory, and take the numbers out of the --report
 * line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "support/ClipMaker.h"
#include "support/ConvertFixture.h"
#include "support/MotionConvertFixture.h"
#include "support/TapeStream.h"
#include "convert/ConvertOptions.h"
#include "forms/Tap.h"
#include "imaging/HoldColors.h"
#include "tape/AnimationTape.h"

// murava-convert with moving pictures: animated GIFs and WebPs and videos
// sampled on the tape's clock, cut, held, fitted to memory.
namespace {

using clips::GifRecord;

TEST_F(MotionConvertTest, OwnRateIsRoundedAndReported) {
    // Each frame stays for 20 hundredths of a second, so the clip's own rate is 1 / 0.2 = 5 frames
    // a second, and three frames stay three.
    const std::string clip = gif("slow.gif", {20, 20, 20});
    ASSERT_EQ(convert({"--report", clip, dir.file("slow.tap")}), 0) << err.str();
    EXPECT_EQ(out.str().rfind("3 frames at 5 fps, ", 0), 0u) << out.str();
    const Bytes tape = readBytes(dir.file("slow.tap"));
    std::vector<CellBytes> frames(3);
    // The frames as they should arrive: bar j covers the three columns from 3j to 3j + 2 in all
    // rows, 0x7F on 0x00.
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 768; ++k) frames[j][k] = (k % 32) / 3 == j ? 0x7F : 0x00;
    EXPECT_EQ(framesOnTape(tape).size(), 3u);
    // Building a tape directly from the expected cells at 5 frames a second must give the same
    // length, so extra frames or changes in the converted one would show.
    EXPECT_EQ(tape.size(), tapBytes(buildAnimationTape(frames, {5, false}).blocks).size());
}

TEST_F(MotionConvertTest, VideoAndWebpOnTheTapesClock) {
    const std::string mp4 = video("v.mp4", 20, 25);
    ASSERT_EQ(convert({"--fps", "10", mp4, dir.file("v10.tap")}), 0) << err.str();
    // 20 frames at 25 a second last 0.8 s, which is 8 tape frames at 10 a second. Tape frame i
    // shows source frame i * 2.5 rounded down: 0, 2, 5, 7, 10, 12, 15, 17, and the bars start
    // again at 10.
    EXPECT_EQ(barsOnTape(dir.file("v10.tap")), (std::vector<int>{0, 2, 5, 7, 0, 2, 5, 7}));  // 19 is the last source frame
    ASSERT_EQ(convert({"--fps", "50", "--duration", "0.2", mp4, dir.file("v50.tap")}), 0) << err.str();
    // 0.2 s at 50 frames a second are 10 tape frames, and each source frame of 1/25 s fills two of
    // them.
    EXPECT_EQ(barsOnTape(dir.file("v50.tap")), (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4}));
    ASSERT_EQ(convert({"--report", mp4, dir.file("own.tap")}), 0) << err.str();
    EXPECT_EQ(out.str().rfind("20 frames at 25 fps, ", 0), 0u) << out.str();

    // These delays are in milliseconds, not hundredths as for a GIF. The middle frame is on
    // display from 0.1 to 0.3 s, so the tape frames at 0.1 and 0.2 s both show it.
    const std::string animated = webp("w.webp", {100, 200, 100});
    ASSERT_EQ(convert({"--fps", "10", animated, dir.file("w.tap")}), 0) << err.str();
    EXPECT_EQ(barsOnTape(dir.file("w.tap")), (std::vector<int>{0, 1, 1, 2}));
}

TEST_F(MotionConvertTest, StartAndDurationCut) {
    const std::string clip = gif("ten.gif", std::vector<int>(10, 10));
    ASSERT_EQ(convert({"--start", "0.3", "--duration", "0.4", clip, dir.file("g.tap")}), 0) << err.str();
    // At ten frames a second 0.3 s is the start of frame 3, and 0.4 s are four tape frames.
    EXPECT_EQ(barsOnTape(dir.file("g.tap")), (std::vector<int>{3, 4, 5, 6}));
    ASSERT_EQ(convert({"--start", "0.75", clip, dir.file("end.tap")}), 0) << err.str();
    // The tape's clock starts at the cut and not at a frame's edge: the samples at 0.75, 0.85 and
    // 0.95 s fall into frames 7, 8 and 9, and the next would lie past the end at 1 s.
    EXPECT_EQ(barsOnTape(dir.file("end.tap")), (std::vector<int>{7, 8, 9}));

    const std::string mp4 = video("long.mkv", 75, 25);  // bars 0..9 over and over, 3 s
    ASSERT_EQ(convert({"--start", "2.2", "--duration", "0.2", mp4, dir.file("v.tap")}), 0) << err.str();
    EXPECT_EQ(barsOnTape(dir.file("v.tap")), (std::vector<int>{5, 6, 7, 8, 9}));  // source frames 55..59

    // The clip lasts 1 s. The option is well formed, so this is a failure of the input with exit
    // code 1 and not a usage error.
    EXPECT_EQ(convert({"--start", "5", clip, dir.file("none.tap")}), 1);
    EXPECT_EQ(err.str(), "murava-convert: File format: no frames from --start 5 on: " + clip + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.tap")));
}

// Pictures, screens and moving pictures mixed, in the order given.
TEST_F(MotionConvertTest, MovingAndStillInputsMix) {
    writeBytes(dir.file("still.atr"), Bytes(768, 0x3F));  // white paper, white ink
    const std::string clip = gif("two.gif", {10, 10});
    // A still takes one tape frame and the GIF two, so four are expected, with the same still
    // first and last.
    ASSERT_EQ(convert({"--fps", "10", dir.file("still.atr"), clip, dir.file("still.atr"), dir.file("m.tap")}), 0) << err.str();
    const auto frames = framesOnTape(readBytes(dir.file("m.tap")));
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0], std::vector<std::uint8_t>(768, 0x3F));
    EXPECT_EQ(clips::barOf(frames[1]), 0);
    EXPECT_EQ(clips::barOf(frames[2]), 1);
    EXPECT_EQ(frames[3], frames[0]);
}

// A one-frame GIF, or a moving one written as a picture, is a still as before.
TEST_F(MotionConvertTest, StillsStayStills) {
    const std::string one = gif("one.gif", {10});
    ASSERT_EQ(convert({one, dir.file("one.tap")}), 0) << err.str();
    const Bytes tape = readBytes(dir.file("one.tap"));
    const std::string_view player = "frames    ";  // the animation's CODE block name
    // std::search gives the end of the tape when the name occurs nowhere in its bytes.
    EXPECT_EQ(std::search(tape.begin(), tape.end(), player.begin(), player.end()), tape.end()) << "a picture tape, not an animation";
    const std::string moving = gif("moving.gif", {10, 10});
    ASSERT_EQ(convert({moving, dir.file("first.scr")}), 0) << err.str();
    EXPECT_TRUE(std::filesystem::exists(dir.file("first.scr")));
}

TEST_F(MotionConvertTest, DamagedClipsAreRefusedByName) {
    const std::vector<std::string> clips = {gif("g.gif", std::vector<int>(8, 10)), webp("w.webp", std::vector<int>(8, 100)),
                                            video("v.mp4", 10, 10)};
    for (const std::string& clip : clips) {
        const Bytes bytes = readBytes(clip);
        // The cut copy keeps the extension, since the form is chosen by it, and loses the last
        // third of its bytes.
        const std::string cut = dir.file("cut" + std::filesystem::path(clip).extension().string());
        writeBytes(cut, Bytes(bytes.begin(), bytes.begin() + long(bytes.size() * 2 / 3)));
        EXPECT_EQ(convert({cut, dir.file("cut.tap")}), 1) << clip;
        // The video is the last of the three clips. In this loop the flag hides the fixture's
        // video() function.
        const bool video = clip == clips[2];
        EXPECT_EQ(err.str(), "murava-convert: File format: damaged " + std::string(video ? "video" : "picture") + ": " + cut +
                                 (video ? ": its header cannot be read\n" : "\n"));
        EXPECT_FALSE(std::filesystem::exists(dir.file("cut.tap")));
    }
    writeBytes(dir.file("noise.mp4"), Bytes(5000, 0x5A));
    EXPECT_EQ(convert({dir.file("noise.mp4"), dir.file("n.tap")}), 1);
    // Only the file's name is required in this message, not its wording.
    EXPECT_NE(err.str().find(dir.file("noise.mp4")), std::string::npos) << err.str();
    EXPECT_EQ(convert({dir.file("gone.mp4"), dir.file("n.tap")}), 1);
    EXPECT_EQ(err.str(), "murava-convert: File open: cannot read: " + dir.file("gone.mp4") + ": No such file or directory\n");
    // --from video reads a video whatever its name.
    std::filesystem::copy_file(clips[2], dir.file("clip.bin"));
    EXPECT_EQ(convert({"--from", "video", dir.file("clip.bin"), dir.file("b.tap")}), 0) << err.str();
}

// Values out of range or not numbers, and options for animations given with a picture as output,
// must all end as usage errors. The message reads args[1], so each row needs at least two words.
TEST_F(MotionConvertTest, UsageErrors) {
    const std::string clip = gif("u.gif", {10, 10});
    const std::vector<std::vector<std::string>> bad = {
        {"--start", "-1", clip, dir.file("o.tap")},
        {"--start", "soon", clip, dir.file("o.tap")},
        {"--duration", "0", clip, dir.file("o.tap")},
        {"--hold", "2", clip, dir.file("o.tap")},
        {"--hold", "x", clip, dir.file("o.tap")},
        {"--fps", "0", clip, dir.file("o.tap")},
        {"--report", dir.file("u.gif"), dir.file("o.png")},  // a picture, not an animation
        {"--fit-memory", dir.file("u.gif"), dir.file("o.png")},
    };
    for (const auto& args : bad) {
        EXPECT_EQ(convert(args), 2) << args[0] << " " << args[1];
        EXPECT_NE(err.str().find("usage: murava-convert"), std::string::npos) << err.str();
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("o.tap")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("o.png")));
}

// 80 frames of random cells do not fit; with --fit-memory every frame is
// there, the changes fit, and the report says how far from exact it is.
// A GIF of frames of random cells, which change nearly every cell.
bool writeNoiseGif(const std::string& name, int frameCount, unsigned seed) {
    // The sequence of mt19937 is fixed by the C++ standard, so a seed gives the same clip
    // everywhere. The exact frame count expected below relies on that.
    std::mt19937 random(seed);
    std::vector<GifRecord> records;
    for (int j = 0; j < frameCount; ++j) {
        GifRecord r = clips::solidRecord(0, 0, 32, 24, 0);
        // One pixel stands for one of the 32 x 24 cells, with one of eight colours. A cell keeps
        // its colour by chance one time in eight, so about 672 of 768 change from frame to frame.
        for (auto& index : r.indices) index = std::uint8_t(random() % 8);
        records.push_back(r);
    }
    return clips::writeGif(name, 32, 24, records);
}

TEST_F(MotionConvertTest, FitMemoryKeepsEveryFrame) {
    ASSERT_TRUE(writeNoiseGif(dir.file("noise.gif"), 80, 7));
    // Refused once the changes pass the room, without converting the rest.
    EXPECT_EQ(convert({dir.file("noise.gif"), dir.file("n.tap")}), 1);
    // 49 frames at 10 a second are the 4.9 s that the message offers. The count depends on the
    // clip's seed and on the room for changes, so altering either alters this text.
    EXPECT_EQ(err.str(), "murava-convert: Tape size: The frames do not fit in a 48K Spectrum: 49 of 80 fit; about 4.9 s fit at "
                         "10 frames a second: try --duration.\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("n.tap")));

    ASSERT_EQ(convert({"--fit-memory", "--report", dir.file("noise.gif"), dir.file("n.tap")}), 0) << err.str();
    EXPECT_EQ(framesOnTape(readBytes(dir.file("n.tap"))).size(), 80u);
    const std::string line = out.str();
    EXPECT_EQ(line.rfind("80 frames at 10 fps, ", 0), 0u) << line;
    const std::size_t of = line.find(" of "), bytes = line.find(" bytes of changes, mean OKLab error ");
    ASSERT_NE(bytes, std::string::npos) << line;
    // "80 frames at 10 fps, " is 21 characters long, so the used bytes start at 21 and run to the
    // first " of ", which is itself 4 long. The free bytes follow, up to " bytes of changes".
    const std::size_t used = std::stoul(line.substr(21, of - 21)), free = std::stoul(line.substr(of + 4, bytes - of - 4));
    EXPECT_EQ(free, animationCapacity());
    EXPECT_LE(used, free);
    // A lower bound as well, because a fit that gave up far more cells than needed would also stay
    // within the memory.
    EXPECT_GT(used, free * 95 / 100) << "the memory is used";
    // The searched text is 36 characters long, and stod stops at the " per cell" behind the
    // number. The error must be above 0, since this clip did not fit unchanged.
    const double error = std::stod(line.substr(bytes + 36));
    EXPECT_GT(error, 0);
    EXPECT_EQ(line.substr(line.size() - 10), " per cell\n");
}

// The searched dither's frames fit as the others do.
TEST_F(MotionConvertTest, FitMemoryTakesTheSearchedDither) {
    // The same clip as in the test before, which is too large without --fit-memory.
    ASSERT_TRUE(writeNoiseGif(dir.file("noise.gif"), 80, 7));
    ASSERT_EQ(convert({"--dither", "search", "--fit-memory", "--report", dir.file("noise.gif"), dir.file("n.tap")}), 0)
        << err.str();
    EXPECT_EQ(framesOnTape(readBytes(dir.file("n.tap"))).size(), 80u);
    EXPECT_EQ(out.str().rfind("80 frames at 10 fps, ", 0), 0u) << out.str();
}

// On a 128K the budget is the banks' too: a clip that no 128K holds is
// refused with that machine's numbers, and fitted into all its memory.
TEST_F(MotionConvertTest, FitMemoryFillsThe128KBanks) {
    ASSERT_TRUE(writeNoiseGif(dir.file("noise.gif"), 240, 11));
    EXPECT_EQ(convert({"--machine", "128", dir.file("noise.gif"), dir.file("n.tap")}), 1);
    EXPECT_NE(err.str().find("The frames do not fit in a 128K Spectrum: "), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(" of 240 fit; about 15 s fit at 10 frames a second: try --duration."), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(dir.file("n.tap")));

    ASSERT_EQ(convert({"--machine", "128", "--fit-memory", "--report", dir.file("noise.gif"), dir.file("n.tap")}), 0)
        << err.str();
    const std::string line = out.str();
    const std::size_t of = line.find(" of "), bytes = line.find(" bytes of changes, mean OKLab error ");
    ASSERT_NE(bytes, std::string::npos) << line;
    // With 240 frames the line's beginning is one character longer than with 80, so position 21
    // holds a space, which stoul skips.
    const std::size_t used = std::stoul(line.substr(21, of - 21)), free = std::stoul(line.substr(of + 4, bytes - of - 4));
    EXPECT_EQ(free, animationCapacity(SpectrumModel128K));
    // The report names the capacity as the free bytes, while the changes are held against the
    // budget, a separate figure.
    EXPECT_LE(used, animationBudget(SpectrumModel128K));
    EXPECT_GT(used, free * 95 / 100) << "the banks are used";
    // More than twice what a 48K holds has to be in the file itself, so the reported bytes were
    // really written.
    EXPECT_GT(readBytes(dir.file("n.tap")).size(), animationCapacity(SpectrumModel48K) * 2);
}

}  // namespace
