#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>

#include <z80ex/z80ex.h>

#include "support/ClipMaker.h"
#include "support/TapeStream.h"
#include "support/TempDir.h"
#include "support/RomMachine.h"
#include "support/ZxMachine.h"
#include "convert/Convert.h"
#include "forms/Tap.h"
#include "model/Picture.h"
#include "tape/AnimationTape.h"
#include "tape/PictureTape.h"

// Our tapes as a 48K Spectrum with a real BASIC ROM takes them: the machine
// boots OpenSE BASIC (a free replacement of the 48K ROM, with the standard
// tape loader at 0x0556), LOAD "" is typed on its keyboard, and the ROM's
// LOAD finds the blocks, runs the loader program, which loads the rest and
// starts itself.
namespace {

struct AnimationCase {
    int fps;
    bool once;
    int frameCount;  // 0: as many as the tape takes
    Feed feed;
};

void PrintTo(const AnimationCase& c, std::ostream* out) {
    *out << (c.frameCount ? std::to_string(c.frameCount) : "all the") << " frames at " << c.fps << " fps"
         << (c.once ? ", once, " : ", looping, ") << feedName(c.feed);
}

class RomAnimationTapeTest : public ::testing::TestWithParam<AnimationCase> {};

// Frame i, every cell different from the frame before.
std::vector<CellBytes> animationFrames(int count) {
    std::vector<CellBytes> frames(count);
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < 768; ++k) frames[i][k] = static_cast<std::uint8_t>((k + 13 * i) % 64 | (i % 2) << 6);
    return frames;
}

// The most frames of animationFrames that one tape takes: the fullest tape,
// whose CLEAR and stack leave BASIC the least room.
int framesThatFit(bool once) {
    int count = 1;
    while (!buildAnimationTape(animationFrames(count + 1), {10, once}).blocks.empty()) ++count;
    return count;
}

// The animation tape: LOAD "" loads the loader, which clears, loads the
// frames and calls the player; every frame is on the screen after the
// interrupt it is due on (frame i on interrupt ceil(50 i / fps) after the
// call); SPACE brings back BASIC's "OK" with the program as loaded.
// Loads the tape on the booted machine, checks every frame on its interrupt
// for twice round the frames, then SPACE and BASIC.
void playsEveryFrame(const std::vector<std::uint8_t>& tape, const std::vector<CellBytes>& frames, int fps, bool once, Feed feed);

TEST_P(RomAnimationTapeTest, LoadsPlaysAndReturnsToBasic) {
    SKIP_WITHOUT_ROM();
    const AnimationCase c = GetParam();
    const auto frames = animationFrames(c.frameCount ? c.frameCount : framesThatFit(c.once));
    const std::vector<std::uint8_t> tape = tapBytes(buildAnimationTape(frames, {c.fps, c.once}).blocks);
    ASSERT_FALSE(tape.empty());
    RecordProperty("frames", static_cast<int>(frames.size()));
    playsEveryFrame(tape, frames, c.fps, c.once, c.feed);
}

void playsEveryFrame(const std::vector<std::uint8_t>& tape, const std::vector<CellBytes>& frames, int fps, bool once, Feed feed) {
    const struct {
        int fps;
        bool once;
        Feed feed;
    } c{fps, once, feed};
    const auto blocks = blocksOf(tape);
    ASSERT_EQ(blocks.size(), 4u);
    const unsigned playerStart = lastNumber(blocks[1].data);
    RomMachine rom;
    ASSERT_NO_FATAL_FAILURE(boot(rom));
    ZxMachine& machine = rom.machine;
    machine.watchFor(static_cast<std::uint16_t>(playerStart));
    const Loading loading = typeLoad(rom, tape, c.feed);
    ASSERT_TRUE(rom.runUntil(loading.limit, [&] { return machine.watchedFrame() >= 0; }))
        << machine.blocksRead() << " of 4 blocks trapped, line " << word(machine, sysvar::PpC) << ", report "
        << int(machine.memory[sysvar::ErrNr]) << ", the player at " << playerStart << " not called\n" << screenText(machine);
    EXPECT_EQ(machine.blocksRead(), c.feed == FeedTrap ? 4u : 0u);
    EXPECT_GE(machine.watchedFrame(), loading.tapeEnds - LastPause) << "started before the tape ended";
    EXPECT_EQ(word(machine, sysvar::PpC), 30u);

    const int count = static_cast<int>(frames.size());
    const int interrupts = 50 * (2 * count + 1) / c.fps + 3;  // twice round and a bit
    rom.run(interrupts);
    const auto& seen = machine.frames();
    const std::size_t first = static_cast<std::size_t>(machine.watchedFrame()) + 1;  // the first interrupt after the call
    ASSERT_GE(seen.size(), first + interrupts);
    for (int k = 0; k < interrupts; ++k) {
        const std::size_t shown = static_cast<std::size_t>(k * c.fps / 50);
        const std::size_t due = c.once ? std::min(shown, frames.size() - 1) : shown % frames.size();
        ASSERT_EQ(seen[first + k].attributes, frames[due]) << "after interrupt " << k << " of the player, frame " << due;
    }
    for (unsigned address = 0x4000; address < 0x5800; ++address)
        ASSERT_EQ(machine.memory[address], (address - 0x4000) / 256 % 2 ? 0xAA : 0x55) << address;

    rom.press({Space});
    ASSERT_TRUE(rom.runUntil(100, [&] { return screenRow(machine, 23).starts_with("OK, 30:1"); }))
        << "no OK after SPACE, PC " << machine.reg(regPC) << "\n" << screenText(machine);
    EXPECT_EQ(machine.memory[sysvar::ErrNr], 0xFF);
    EXPECT_EQ(machine.reg(regIM), 1);
    EXPECT_EQ(programAt(machine, blocks[1].data.size()), blocks[1].data);
    // Still BASIC's editor: a key typed now is echoed on the edit line.
    rom.type("list");
    EXPECT_EQ(screenRow(machine, 23).substr(0, 4), "list") << screenText(machine);
}

INSTANTIATE_TEST_SUITE_P(Rates, RomAnimationTapeTest,
                         ::testing::Values(AnimationCase{10, false, 3, FeedTrap}, AnimationCase{25, true, 3, FeedTrap},
                                           AnimationCase{50, false, 5, FeedTrap}, AnimationCase{7, false, 2, FeedTrap},
                                           AnimationCase{50, false, 0, FeedTrap}, AnimationCase{25, true, 0, FeedTrap},
                                           AnimationCase{10, false, 3, FeedSignal}));

// Clips made by the tests, turned into tapes by murava-convert: every
// sampled frame plays in order at the rate. The noise clip's --fit-memory
// tape is the fullest a clip makes.
struct ClipCase {
    const char* name;
    std::vector<std::string> (*make)(const TempDir& dir);  // the converter's arguments but OUTPUT
    int fps;
    std::vector<int> bars;  // the bar each frame shows; empty: not a clip of bars
};

void PrintTo(const ClipCase& c, std::ostream* out) { *out << c.name; }

class RomClipTapeTest : public ::testing::TestWithParam<ClipCase> {};

std::vector<clips::Rgb> barFrames(int count, int cell) {
    std::vector<clips::Rgb> frames;
    for (int j = 0; j < count; ++j) frames.push_back(clips::barFrame(j, cell));
    return frames;
}

TEST_P(RomClipTapeTest, PlaysEverySampledFrameInOrder) {
    SKIP_WITHOUT_ROM();
    TempDir dir;
    std::vector<std::string> args = GetParam().make(dir);
    ASSERT_FALSE(args.empty());
    args.push_back(dir.file("clip.tap"));
    std::ostringstream out, err;
    ASSERT_EQ(convertMain(args, out, err), 0) << err.str();
    const std::vector<std::uint8_t> tape = readBytes(dir.file("clip.tap"));
    std::vector<CellBytes> frames;
    for (const auto& frame : framesOnTape(tape)) {
        frames.emplace_back();
        std::copy(frame.begin(), frame.end(), frames.back().begin());
    }
    if (!GetParam().bars.empty()) {
        std::vector<int> bars;
        for (const auto& frame : framesOnTape(tape)) bars.push_back(clips::barOf(frame));
        ASSERT_EQ(bars, GetParam().bars);
    } else {
        ASSERT_GT(tape.size(), animationCapacity() * 95 / 100) << "not a full tape";
    }
    RecordProperty("frames", static_cast<int>(frames.size()));
    playsEveryFrame(tape, frames, GetParam().fps, false, FeedTrap);
}

INSTANTIATE_TEST_SUITE_P(
    Clips, RomClipTapeTest,
    ::testing::Values(
        ClipCase{"mp4",
                 [](const TempDir& dir) {
                     return clips::writeVideo(dir.file("clip.mp4"), barFrames(10, 8), 25)
                                ? std::vector<std::string>{"--fps", "10", dir.file("clip.mp4")} : std::vector<std::string>{};
                 },
                 10, {0, 2, 5, 7}},
        ClipCase{"gif",
                 [](const TempDir& dir) {
                     std::vector<clips::GifRecord> records;
                     for (int j = 0; j < 5; ++j) {
                         records.push_back(clips::solidRecord(0, 0, 32, 24, 0, j == 2 ? 40 : 20));
                         for (int y = 0; y < 24; ++y)
                             for (int x = 3 * j; x < 3 * j + 3; ++x) records.back().indices[std::size_t(y * 32 + x)] = 1;
                     }
                     return clips::writeGif(dir.file("anim.gif"), 32, 24, records) ? std::vector<std::string>{dir.file("anim.gif")}
                                                                                   : std::vector<std::string>{};
                 },
                 5, {0, 1, 2, 2, 3, 4}},
        ClipCase{"webp",
                 [](const TempDir& dir) {
                     return clips::writeWebp(dir.file("anim.webp"), barFrames(4, 2), {40, 40, 80, 40})
                                ? std::vector<std::string>{dir.file("anim.webp")} : std::vector<std::string>{};
                 },
                 25, {0, 1, 2, 2, 3}},
        ClipCase{"fit-memory",
                 [](const TempDir& dir) {
                     std::mt19937 random(3);
                     std::vector<clips::GifRecord> records;
                     for (int j = 0; j < 90; ++j) {
                         records.push_back(clips::solidRecord(0, 0, 32, 24, 0));
                         for (auto& index : records.back().indices) index = std::uint8_t(random() % 8);
                     }
                     return clips::writeGif(dir.file("noise.gif"), 32, 24, records)
                                ? std::vector<std::string>{"--fit-memory", dir.file("noise.gif")} : std::vector<std::string>{};
                 },
                 10, {}}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });
// Every tape on every machine, each machine with OpenSE BASIC in its ROM
// (the 128K ones boot straight into it, their paging unlocked): the picture
// tape shows its picture; the 48K animation tape plays everywhere; the 128K
// one plays on every machine that pages, its frames in the banks, and on the
// 48K says that it needs a 128K. Each plays on time and SPACE (a key for the
// picture) brings back BASIC with the program as loaded.
enum TapeKind { TapeKindPicture, TapeKind48, TapeKind128 };

struct MachineCase {
    ZxModel model;
    TapeKind tape;
};

void PrintTo(const MachineCase& c, std::ostream* out) {
    const char* tapes[] = {"the picture tape", "a 48K animation tape", "a 128K animation tape"};
    *out << tapes[c.tape] << " on the " << ZxModelTimings[c.model].name;
}

class RomMachineTest : public ::testing::TestWithParam<MachineCase> {};

TEST_P(RomMachineTest, LoadsPlaysOnTimeAndReturnsToBasic) {
    SKIP_WITHOUT_ROM();
    const MachineCase c = GetParam();
    const SpectrumModel tapeModel = c.tape == TapeKind128 ? SpectrumModel128K : SpectrumModel48K;
    std::vector<CellBytes> frames = animationFrames(c.tape == TapeKind128 ? 140 : 12);
    std::vector<std::uint8_t> tape;
    if (c.tape == TapeKindPicture) {
        Picture picture;
        std::copy(frames[3].begin(), frames[3].end(), picture.attributes());
        const auto built = tapBytes(pictureTape(picture));
        tape.assign(built.begin(), built.end());
        frames = {frames[3]};
    } else {
        tape = tapBytes(buildAnimationTape(frames, {50, false, tapeModel}).blocks);
    }
    ASSERT_FALSE(tape.empty());
    const auto blocks = blocksOf(tape);
    const std::size_t blockCount = blocks.size();
    RomMachine rom(c.model);
    ASSERT_NO_FATAL_FAILURE(boot(rom));
    ZxMachine& machine = rom.machine;
    const unsigned playerStart = lastNumber(blocks[1].data);
    if (c.tape != TapeKindPicture) machine.watchFor(static_cast<std::uint16_t>(playerStart));
    const Loading loading = typeLoad(rom, tape, FeedTrap);

    if (c.tape == TapeKind128 && !machine.timing().paging) {
        ASSERT_TRUE(rom.runUntil(loading.limit, [&] { return screenText(machine).find("STOP statement, 15:") != std::string::npos; }))
            << screenText(machine);
        EXPECT_NE(screenText(machine).find("This tape needs a 128K Spect"), std::string::npos) << screenText(machine);
        EXPECT_EQ(machine.blocksRead(), 4u) << "no bank's block read";
        EXPECT_EQ(machine.watchedFrame(), -1) << "the player started";
        EXPECT_EQ(programAt(machine, blocks[1].data.size()), blocks[1].data);
        return;
    }
    if (c.tape == TapeKindPicture) {
        ASSERT_TRUE(rom.runUntil(loading.limit, [&] { return word(machine, sysvar::PpC) == 30; })) << screenText(machine);
        rom.run(10);
        for (int k = 0; k < 768; ++k) ASSERT_EQ(machine.memory[ZxMachine::Attributes + k], frames[0][k]) << "cell " << k;
        rom.press({keyOf('k')});
    } else {
        ASSERT_TRUE(rom.runUntil(loading.limit, [&] { return machine.watchedFrame() >= 0; }))
            << machine.blocksRead() << " of " << blockCount << " blocks, line " << word(machine, sysvar::PpC) << "\n"
            << screenText(machine);
        EXPECT_EQ(machine.blocksRead(), blockCount);
        const int count = static_cast<int>(frames.size());
        const int interrupts = 2 * count + 3;  // twice round at 50 a second
        rom.run(interrupts);
        const auto& seen = machine.frames();
        const std::size_t first = static_cast<std::size_t>(machine.watchedFrame()) + 1;
        ASSERT_GE(seen.size(), first + interrupts);
        for (int k = 0; k < interrupts; ++k) {
            ASSERT_EQ(seen[first + k].attributes, frames[k % count]) << "after interrupt " << k << " of the player";
            ASSERT_LT(seen[first + k].lastAttributeWrite, machine.timing().firstPaperTState) << "interrupt " << k;
        }
        rom.press({Space});
    }
    ASSERT_TRUE(rom.runUntil(100, [&] { return screenRow(machine, 23).starts_with("OK, 30:1"); })) << screenText(machine);
    if (machine.timing().paging) {
        EXPECT_EQ(machine.pagedBank(), 0) << "BASIC's bank back at 0xC000";
        EXPECT_EQ(machine.pagingRegister() & 0x28, 0) << "the normal screen, the port unlocked";
    }
    EXPECT_EQ(machine.memory[sysvar::ErrNr], 0xFF);
    EXPECT_EQ(machine.reg(regIM), 1);
    EXPECT_EQ(programAt(machine, blocks[1].data.size()), blocks[1].data);
    rom.type("list");
    EXPECT_EQ(screenRow(machine, 23).substr(0, 4), "list") << screenText(machine);
    RecordProperty("bankSwitches", machine.bankSwitches());
}

INSTANTIATE_TEST_SUITE_P(
    Machines, RomMachineTest,
    ::testing::Values(MachineCase{ZxModel48, TapeKindPicture}, MachineCase{ZxModel48, TapeKind48}, MachineCase{ZxModel48, TapeKind128},
                      MachineCase{ZxModel128, TapeKindPicture}, MachineCase{ZxModel128, TapeKind48}, MachineCase{ZxModel128, TapeKind128},
                      MachineCase{ZxModelPlus2A, TapeKindPicture}, MachineCase{ZxModelPlus2A, TapeKind48},
                      MachineCase{ZxModelPlus2A, TapeKind128}, MachineCase{ZxModelPentagon, TapeKindPicture},
                      MachineCase{ZxModelPentagon, TapeKind48}, MachineCase{ZxModelPentagon, TapeKind128}));

}  // namespace
