/*
 * Runs murava-convert on lists of frame files and checks the animation tape, or the refusal, that
 * comes out. Tapes are compared with what buildAnimationTape gives for the same cells and are also
 * listed by outside tape tools, a second reading that does not rest on the project's own code.
 * Exit code 0 means a tape was written, 1 that the frames could not be read or do not fit, 2 that
 * the arguments were wrong; after a refusal the tests also look for a leftover output file. `out`
 * and `err` hold the text of the latest run only.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "support/ConvertFixture.h"
#include "support/TapeBlocksRead.h"
#include "support/TapeForms.h"
#include "support/TempDir.h"
#include "convert/Convert.h"
#include "forms/Atr.h"
#include "forms/Tap.h"
#include "model/Palette.h"
#include "tape/AnimationTape.h"

// murava-convert with two or more INPUTs: the frames of an animation tape.
namespace {

class AnimationConvertTest : public ConvertFixture {
protected:
    // Frame i: an .atr whose cells all differ from frame i - 1's.
    std::vector<std::string> writeFrames(int count, const std::string& stem = "f") {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            Bytes atr(768);
            // The mask keeps bit 7, the attribute's FLASH bit, clear. A step of 37 modulo 128
            // changes each cell between neighbours: cell 0 goes 0, 37, 74, 111, then 148 & 127 =
            // 20. The cycle closes after 128 frames, so frame 128 equals frame 0, which matters
            // only to tests that need all frames distinct.
            for (int k = 0; k < 768; ++k) atr[k] = static_cast<std::uint8_t>((i * 37 + k) & 0x7F);
            char name[32];
            // Zero padding makes alphabetical order equal frame order up to 999, which the shell
            // glob test relies on.
            std::snprintf(name, sizeof name, "%s%03d.atr", stem.c_str(), i);
            names.push_back(dir.file(name));
            writeBytes(names.back(), atr);
        }
        return names;
    }
    // Works on a copy of `first`, so one list of frames can serve several runs. Calls nest to
    // build a command line: the inner one puts the output after the frames, the outer one puts the
    // options before them.
    std::vector<std::string> with(std::vector<std::string> first, const std::vector<std::string>& then) {
        first.insert(first.end(), then.begin(), then.end());
        return first;
    }
};

}  // namespace

// The frames may come in any form murava-convert reads; the tape is the one
// the tape writer builds from their attributes, and the tape tools read it.
TEST_F(AnimationConvertTest, FramesOfAnyFormMakeOneTape) {
    auto frames = writeFrames(2);
    writeBytes(dir.file("third.mrv"), Bytes(768, 5));
    frames.push_back(dir.file("third.mrv"));
    // The output name has no extension here; --to picks the form and the file becomes anim.tap.
    ASSERT_EQ(convert(with({"--fps", "25", "--once", "--to", "tap"}, with(frames, {dir.file("anim")}))), 0) << err.str();
    EXPECT_EQ(out.str() + err.str(), "");
    const Bytes tape = readBytes(dir.file("anim.tap"));

    std::vector<CellBytes> cells(3);
    // An .atr file holds the attribute bytes as they are, so they are copied straight in; the .mrv
    // frame holds palette indices, and its 5 has to go through attributeOf.
    for (int i = 0; i < 2; ++i) {
        const Bytes atr = readBytes(frames[i]);
        std::copy(atr.begin(), atr.end(), cells[i].begin());
    }
    cells[2].fill(palette::attributeOf(5));
    EXPECT_EQ(tape, tapBytes(buildAnimationTape(cells, {25, true}).blocks));

    const std::string listing = runCommand("listbasic '" + dir.file("anim.tap") + "'");
    // Addresses 23635 and 23636 hold PROG, the start of the BASIC program, low byte first. The
    // call therefore enters 5 bytes into the program wherever it sits: with PROG at 23755, at
    // 23760.
    EXPECT_NE(listing.find("   20 BORDER 0: RANDOMIZE USR (PEEK 23635+256*PEEK 23636+5)\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find(": LOAD \"\"CODE \n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("   30 RANDOMIZE USR "), std::string::npos) << listing;
    const std::string blocks = runCommand("tzxlist '" + dir.file("anim.tap") + "'");
    EXPECT_NE(blocks.find("Program: \"chunky    \" LINE 10"), std::string::npos) << blocks;
    EXPECT_NE(blocks.find("Bytes: \"frames    \" CODE"), std::string::npos) << blocks;
    EXPECT_EQ(blocks.find("FAIL"), std::string::npos) << blocks;
    // Two files on the tape, the program and the code, each with a header and a data block: 2 x 2
    // = 4.
    EXPECT_EQ(std::count(blocks.begin(), blocks.end(), '#'), 4) << blocks;
}

TEST_F(AnimationConvertTest, RateAndOnceChangeOnlyThePlayersSettings) {
    const auto frames = writeFrames(3);
    ASSERT_EQ(convert(with(frames, {dir.file("a.tap")})), 0);
    ASSERT_EQ(convert(with({"--fps", "10"}, with(frames, {dir.file("b.tap")}))), 0);
    ASSERT_EQ(convert(with({"--fps=50"}, with(frames, {dir.file("c.tap")}))), 0);
    EXPECT_EQ(readBytes(dir.file("a.tap")), readBytes(dir.file("b.tap")));  // 10 is the default
    const Bytes b = readBytes(dir.file("b.tap")), c = readBytes(dir.file("c.tap"));
    ASSERT_EQ(b.size(), c.size());
    int differing = 0;
    for (std::size_t k = 0; k < b.size(); ++k) differing += b[k] != c[k];
    // A tape block ends in the XOR of its bytes, so one changed byte must change the checksum too.
    // A higher count would mean that the rate leaks into other parts of the tape.
    EXPECT_EQ(differing, 2);  // the rate byte and the block's checksum
}

TEST_F(AnimationConvertTest, FramesThatDoNotFitWriteNothing) {
    // Past the 48K limit: the machine layout test below counts 49 frames of this pattern as
    // fitting.
    const auto frames = writeFrames(60);
    EXPECT_EQ(convert(with(frames, {dir.file("big.tap")})), 1);
    EXPECT_EQ(out.str(), "");
    // rfind from position 0 can match only at the very start, so this is a prefix test; the counts
    // that follow are checked loosely.
    EXPECT_EQ(err.str().rfind("murava-convert: Tape size: The frames do not fit in a 48K Spectrum: ", 0), 0u) << err.str();
    EXPECT_NE(err.str().find(" of 60 fit, "), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(" bytes are missing.\n"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(dir.file("big.tap")));
}

TEST_F(AnimationConvertTest, FailingFrameNamesItsFile) {
    auto frames = writeFrames(2);
    // The bad frame comes last, after two good ones, so the missing o.tap also shows that no
    // partial tape is left behind.
    writeBytes(dir.file("short.atr"), Bytes(100));
    frames.push_back(dir.file("short.atr"));
    EXPECT_EQ(convert(with(frames, {dir.file("o.tap")})), 1);
    EXPECT_EQ(err.str(), "murava-convert: File size: Wrong size! " + dir.file("short.atr") + ": 100 bytes, not 768\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("o.tap")));
    // A missing frame is missing, not of the wrong size.
    frames.back() = dir.file("gone.atr");
    EXPECT_EQ(convert(with(frames, {dir.file("o.tap")})), 1);
    EXPECT_EQ(err.str(), "murava-convert: File open: cannot read: " + dir.file("gone.atr") + ": No such file or directory\n");
}

TEST_F(AnimationConvertTest, UsageErrors) {
    const auto frames = writeFrames(2);
    // The rates 0 and 51 sit just outside the accepted range, whose upper end 50 is used with
    // success above. The file x.xyz is not created, yet the result is 2 and not 1: an unknown form
    // is refused before any attempt to report the file as unreadable.
    const std::vector<std::vector<std::string>> bad = {
        {frames[0], frames[1], dir.file("o.scr")},               // several INPUTs, not a tape
        {frames[0], frames[1], dir.file("o")},                   // nor a form at all
        {"--to", "atr", frames[0], frames[1], dir.file("o.tap")},
        {"--fps", "0", frames[0], frames[1], dir.file("o.tap")},
        {"--fps", "51", frames[0], frames[1], dir.file("o.tap")},
        {"--fps", "ten", frames[0], frames[1], dir.file("o.tap")},
        {"--fps", "-5", frames[0], frames[1], dir.file("o.tap")},
        {"--fps", "", frames[0], frames[1], dir.file("o.tap")},
        {"--fps", "10", "--fps", "20", frames[0], frames[1], dir.file("o.tap")},
        {"--once", frames[0], dir.file("o.tap")},                // one INPUT: no animation to run once
        {"--fps", "5", frames[0], dir.file("o.tap")},
        {frames[0], dir.file("x.xyz"), dir.file("o.tap")},       // a frame of no known form
    };
    for (const auto& args : bad) {
        EXPECT_EQ(convert(args), 2) << args[0] << " " << args[1];
        EXPECT_NE(err.str().find("usage: murava-convert"), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
    // The bad command lines share these output names, so one check after the loop covers them all.
    EXPECT_FALSE(std::filesystem::exists(dir.file("o.tap")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("o.scr")));
}

// A shell glob of frames, as a demo maker would type it.
TEST_F(AnimationConvertTest, ShellGlobOfFrames) {
    writeFrames(12, "walk");
    // Goes through the shell because the shell expands walk*.atr, in sorted order. The command
    // changes directory first, so a relative MURAVA_CONVERT would no longer be found.
    const std::string command = "cd '" + dir.file("") + "' && " + std::string(MURAVA_CONVERT) + " --fps 12 walk*.atr walk.tap";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const std::string blocks = runCommand("tzxlist '" + dir.file("walk.tap") + "'");
    EXPECT_NE(blocks.find("Bytes: \"frames    \" CODE"), std::string::npos) << blocks;
}

// --machine 128: the tape of the banked layout, its banks' blocks after the
// CODE block, and the 128K's numbers when the frames do not fit.
TEST_F(AnimationConvertTest, MachineChoosesTheTapesLayout) {
    // Chosen to lie between the two limits: more than the 49 frames a 48K takes, fewer than the
    // 154 of a 128K.
    const auto frames = writeFrames(150);
    ASSERT_EQ(convert(with({"--machine", "128", "--fps", "25"}, with(frames, {dir.file("big.tap")}))), 0) << err.str();
    EXPECT_EQ(out.str() + err.str(), "");
    std::vector<CellBytes> cells(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Bytes atr = readBytes(frames[i]);
        std::copy(atr.begin(), atr.end(), cells[i].begin());
    }
    EXPECT_EQ(readBytes(dir.file("big.tap")), tapBytes(buildAnimationTape(cells, {25, false, SpectrumModel128K}).blocks));
    const std::string blocks = runCommand("tzxlist '" + dir.file("big.tap") + "'");
    // Six blocks more than the four of the 48K tape.
    EXPECT_EQ(std::count(blocks.begin(), blocks.end(), '#'), 10) << blocks;
    EXPECT_EQ(blocks.find("FAIL"), std::string::npos) << blocks;
    const std::string listing = runCommand("listbasic '" + dir.file("big.tap") + "'");
    EXPECT_NE(listing.find("   15 IF USR "), std::string::npos) << listing;
    EXPECT_NE(listing.find(" THEN PRINT \"This tape needs a 128K Spectrum.\": STOP \n"), std::string::npos) << listing;

    // The same frames on a 48K, the default, and 48 given: refused alike.
    for (const std::vector<std::string>& machine : {std::vector<std::string>{}, {"--machine", "48"}}) {
        // An empty `machine` adds no argument, which exercises the default; both runs have to give
        // the same count.
        EXPECT_EQ(convert(with(machine, with(frames, {dir.file("small.tap")}))), 1);
        EXPECT_EQ(err.str().rfind("murava-convert: Tape size: The frames do not fit in a 48K Spectrum: 49 of 150 fit, ", 0), 0u)
            << err.str();
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("small.tap")));

    // Sixteen frames over the 154 that fit. The stem g keeps these files apart from the f frames.
    const auto more = writeFrames(170, "g");
    EXPECT_EQ(convert(with({"--machine", "128"}, with(more, {dir.file("huge.tap")}))), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str().rfind("murava-convert: Tape size: The frames do not fit in a 128K Spectrum: 154 of 170 fit, ", 0), 0u)
        << err.str();
    EXPECT_NE(err.str().find(" bytes are missing.\n"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(dir.file("huge.tap")));
}

TEST_F(AnimationConvertTest, MachineUsageErrors) {
    const auto frames = writeFrames(2);
    // Only the plain numbers 48 and 128 are taken, once. The last two lines have a valid value but
    // a single picture, and there the option itself is refused, for a tape as for a screen.
    const std::vector<std::vector<std::string>> bad = {
        {"--machine", "16", frames[0], frames[1], dir.file("o.tap")},
        {"--machine", "+3", frames[0], frames[1], dir.file("o.tap")},
        {"--machine", "", frames[0], frames[1], dir.file("o.tap")},
        {"--machine", "128", "--machine", "48", frames[0], frames[1], dir.file("o.tap")},
        {"--machine", "128", frames[0], dir.file("o.tap")},  // one picture: a picture tape plays everywhere
        {"--machine", "48", frames[0], dir.file("o.scr")},
    };
    for (const auto& args : bad) {
        EXPECT_EQ(convert(args), 2) << args[1] << " " << args[2];
        EXPECT_NE(err.str().find("usage: murava-convert"), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("o.tap")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("o.scr")));
}

// An animation goes to every tape form the same way, from the table of forms.
TEST_F(TapeFormsTest, AnimationsInEveryTapeForm) {
    // `b` stays an empty picture, so the two frames differ.
    Picture a = rampPicture(), b;
    ASSERT_TRUE(saveAttributeFile({a, blankImage()}, dir.file("a.atr")));
    ASSERT_TRUE(saveAttributeFile({b, blankImage()}, dir.file("b.atr")));
    ASSERT_EQ(convert({"--fps", "5", dir.file("a.atr"), dir.file("b.atr"), dir.file("anim.tap")}), 0) << err.str();
    ASSERT_EQ(convert({"--fps", "5", dir.file("a.atr"), dir.file("b.atr"), dir.file("anim.tzx")}), 0) << err.str();
    ASSERT_EQ(convert({"--fps", "5", "--to", "wav", dir.file("a.atr"), dir.file("b.atr"), dir.file("anim")}), 0) << err.str();
    const Bytes tap = readBytes(dir.file("anim.tap"));
    // TAP and TZX wrap the same blocks in different containers, so the blocks are compared and not
    // the files.
    EXPECT_EQ(readTzx(readBytes(dir.file("anim.tzx"))).blocks, libspectrumBlocks(tap));
    // The WAV holds the tape as sound; only its size is checked here, as a sign that audio was
    // written.
    EXPECT_GT(std::filesystem::file_size(dir.file("anim.wav")), 100000u);
    // A .scr is a form the converter can write, but it holds one picture, so two inputs make this
    // a usage error and the message lists the tape forms.
    EXPECT_EQ(convert({dir.file("a.atr"), dir.file("b.atr"), dir.file("anim.scr")}), 2);
    EXPECT_NE(err.str().find(".tap, .tzx or .wav"), std::string::npos) << err.str();
}
