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

constexpr const char* OpenSeRom = "/usr/share/spectrum-roms/opense.rom";

// BASIC's system variables.
namespace sysvar {
constexpr std::uint16_t ErrNr = 23610;  // the report code less one: 0xFF is "OK"
constexpr std::uint16_t Chars = 23606;  // the character set less 256
constexpr std::uint16_t Prog = 23635;   // the first BASIC line
constexpr std::uint16_t Vars = 23627;   // the variables, after the program
constexpr std::uint16_t PpC = 23621;    // the line being run (or last run)
constexpr std::uint16_t Frames = 23672; // the frame counter, low two bytes
}  // namespace sysvar

// The keyboard: each key's half-row (the address line A8 + row that selects
// it) and its bit in that row.
struct Key {
    int row;
    int bit;
};
constexpr Key SymbolShift{7, 1}, Enter{6, 0}, Space{7, 0};

// The letters and digits, by half-row from bit 0 outwards (CAPS SHIFT, ENTER
// and SYMBOL SHIFT as control characters).
constexpr const char* KeyRows[8] = {"\001zxcv", "asdfg", "qwert", "12345", "09876", "poiuy", "\002lkjh", " \003mnb"};

Key keyOf(char c) {
    for (int row = 0; row < 8; ++row)
        for (int bit = 0; bit < 5; ++bit)
            if (KeyRows[row][bit] == c) return {row, bit};
    ADD_FAILURE() << "no key for '" << c << "'";
    return Space;
}

// What is typed for one character: the key, and SYMBOL SHIFT with it for '"'.
std::vector<Key> keysFor(char c) {
    if (c == '"') return {SymbolShift, keyOf('p')};
    if (c == '\n') return {Enter};
    return {keyOf(c)};
}

unsigned word(const ZxMachine& machine, std::uint16_t address) {
    return machine.memory[address] | machine.memory[static_cast<std::uint16_t>(address + 1)] << 8;
}

// One text row of the screen read back through the character set BASIC
// prints with (CHARS), inverse characters (the cursor) as their plain
// selves, anything else as '?'.
std::string screenRow(const ZxMachine& machine, int row) {
    const unsigned font = word(machine, sysvar::Chars) + 256;
    std::string text;
    for (int column = 0; column < 32; ++column) {
        std::array<std::uint8_t, 8> cell{};
        for (int line = 0; line < 8; ++line)
            cell[line] = machine.memory[0x4000 + ((row & 0x18) << 8) + ((row & 7) << 5) + (line << 8) + column];
        char found = '?';
        for (int c = 32; c < 128 && found == '?'; ++c) {
            bool plain = true, inverse = true;
            for (int line = 0; line < 8; ++line) {
                const std::uint8_t glyph = machine.memory[(font + (c - 32) * 8 + line) & 0xFFFF];
                plain = plain && cell[line] == glyph;
                inverse = inverse && cell[line] == static_cast<std::uint8_t>(~glyph);
            }
            if (plain || inverse) found = static_cast<char>(c);
        }
        text += found;
    }
    return text;
}

std::string screenText(const ZxMachine& machine) {
    std::string text;
    for (int row = 0; row < 24; ++row) text += screenRow(machine, row) + "\n";
    return text;
}

// The machine, booted into OpenSE BASIC.
class RomMachine {
public:
    ZxMachine machine;

    explicit RomMachine(ZxModel model = ZxModel48) : machine(model) { loaded_ = machine.loadRom(OpenSeRom); }
    bool loaded() const { return loaded_; }

    // Runs until `done` holds after a frame, at most `limit` frames; whether it held.
    template <typename Done>
    bool runUntil(int limit, Done done) {
        for (int k = 0; k < limit; ++k) {
            machine.runFrames(1);
            if (done()) return true;
        }
        return false;
    }
    void run(int frames) { machine.runFrames(frames); }

    // Boots: the ROM clears and checks the memory, sets up BASIC and its
    // frame counter starts; some frames later it waits for a key in its editor.
    bool boot() {
        const bool counting = runUntil(600, [&] { return word(machine, sysvar::Frames) > 20; });
        run(25);
        return counting;
    }

    // Each key down for a few interrupts (the ROM takes a new key on the
    // interrupt it first sees it), then let go long enough for the same key
    // to count as new again.
    void type(const std::string& text) {
        for (const char c : text) press(keysFor(c));
    }
    void press(const std::vector<Key>& keys) {
        for (const Key key : keys) machine.keysDown[key.row] |= static_cast<std::uint8_t>(1 << key.bit);
        run(HoldFrames);
        machine.keysDown.fill(0);
        run(ReleaseFrames);
    }

    static constexpr int HoldFrames = 4, ReleaseFrames = 8;

private:
    bool loaded_ = false;
};

struct Block {
    std::uint8_t flag;
    std::vector<std::uint8_t> data;
};

std::vector<Block> blocksOf(const std::vector<std::uint8_t>& tap) {
    std::vector<Block> blocks;
    for (std::size_t at = 0; at + 4 <= tap.size();) {
        const std::size_t length = tap[at] | tap[at + 1] << 8;
        if (length < 2 || at + 2 + length > tap.size()) break;
        blocks.push_back({tap[at + 2], {tap.begin() + static_cast<long>(at) + 3, tap.begin() + static_cast<long>(at + 1 + length)}});
        at += 2 + length;
    }
    return blocks;
}

// The value of the last number in a BASIC program's last line (the player's
// USR address): the five-byte form 0E 00 00 lo hi 00.
unsigned lastNumber(const std::vector<std::uint8_t>& program) {
    unsigned value = 0;
    for (std::size_t k = 0; k + 5 < program.size(); ++k)
        if (program[k] == 0x0E && program[k + 1] == 0 && program[k + 2] == 0 && program[k + 5] == 0)
            value = program[k + 3] | program[k + 4] << 8;
    return value;
}

bool romMissing() { return !std::filesystem::exists(OpenSeRom); }
#define SKIP_WITHOUT_ROM() \
    if (romMissing()) GTEST_SKIP() << OpenSeRom << " is not installed (Debian package opense-basic)"

void boot(RomMachine& rom) {
    ASSERT_TRUE(rom.loaded()) << "cannot read " << OpenSeRom;
    ASSERT_TRUE(rom.boot()) << "the ROM did not start counting frames:\n" << screenText(rom.machine);
}

// How the ROM gets the tape: its LD-BYTES handed each block whole (as an
// emulator's tape trap does), or the tape played as sound into its loader.
enum Feed { FeedTrap, FeedSignal };

const char* feedName(Feed feed) { return feed == FeedTrap ? "trapped" : "played"; }

// LOAD "" typed the way OpenSE BASIC takes it: the keyword's letters, the
// quotes (SYMBOL SHIFT + P), then ENTER once the line reads as typed, the
// tape in or starting to play.
struct Loading {
    int limit;       // the frames to allow for loading and starting
    int tapeEnds;    // the frame (index into frames()) the played tape ends in, 0 for a trapped one
};

Loading typeLoad(RomMachine& rom, const std::vector<std::uint8_t>& tape, Feed feed) {
    rom.type("load\"\"");
    EXPECT_EQ(screenRow(rom.machine, 23).substr(0, 6), "load\"\"") << screenText(rom.machine);
    constexpr int Margin = 500;  // ten seconds for BASIC's own work and the program's start
    Loading loading{Margin, 0};
    if (feed == FeedTrap) {
        rom.machine.insertTape(tape);
    } else {
        const int length = static_cast<int>(rom.machine.playTape(tape) / ZxMachine::FrameTStates);
        loading.limit += length;
        loading.tapeEnds = static_cast<int>(rom.machine.frames().size()) + length;
    }
    rom.press({Enter});
    return loading;
}

// Less the second of silence after the last block.
constexpr int LastPause = 50;

std::vector<std::uint8_t> programAt(const ZxMachine& machine, std::size_t length) {
    const unsigned prog = word(machine, sysvar::Prog);
    return {machine.memory.begin() + prog, machine.memory.begin() + static_cast<long>(prog + length)};
}

struct PictureCase {
    const char* name;
    std::uint8_t (*cell)(int k);
    Feed feed;
};

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name << ", " << feedName(c.feed); }

class RomPictureTapeTest : public ::testing::TestWithParam<PictureCase> {};

// The single-picture tape: LOAD "" finds the loader, which starts at line
// 10, loads the attributes, lays the checkerboard and waits at line 30's
// PAUSE 0; a key then ends the program with "OK" and the listing as loaded.
TEST_P(RomPictureTapeTest, LoadsAndShowsThePicture) {
    SKIP_WITHOUT_ROM();
    Picture picture;
    for (int k = 0; k < 768; ++k) picture.attributes()[k] = GetParam().cell(k);
    const auto built = tapBytes(pictureTape(picture));
    const std::vector<std::uint8_t> tape(built.begin(), built.end());
    RomMachine rom;
    ASSERT_NO_FATAL_FAILURE(boot(rom));
    const Loading loading = typeLoad(rom, tape, GetParam().feed);
    ZxMachine& machine = rom.machine;
    const bool paused = rom.runUntil(loading.limit, [&] { return word(machine, sysvar::PpC) == 30; });
    ASSERT_TRUE(paused) << machine.blocksRead() << " of 4 blocks trapped, line " << word(machine, sysvar::PpC) << ", report "
                        << int(machine.memory[sysvar::ErrNr]) << "\n" << screenText(machine);
    EXPECT_GE(static_cast<int>(machine.frames().size()), loading.tapeEnds - LastPause) << "done before the tape";
    rom.run(10);
    ASSERT_EQ(word(machine, sysvar::PpC), 30u) << "not waiting at PAUSE 0";
    for (int k = 0; k < 768; ++k) ASSERT_EQ(machine.memory[ZxMachine::Attributes + k], picture.attributes()[k]) << "cell " << k;
    for (unsigned address = 0x4000; address < 0x5800; ++address)
        ASSERT_EQ(machine.memory[address], (address - 0x4000) / 256 % 2 ? 0xAA : 0x55) << address;
    EXPECT_EQ(machine.memory[0x5C48] & 0x38, 0) << "BORDCR: the border is not black";

    rom.press({keyOf('k')});
    ASSERT_TRUE(rom.runUntil(100, [&] { return screenRow(machine, 23).starts_with("OK, 30:1"); })) << screenText(machine);
    EXPECT_EQ(machine.memory[sysvar::ErrNr], 0xFF);
    const auto program = blocksOf(tape)[1].data;
    EXPECT_EQ(programAt(machine, program.size()), program);
    EXPECT_EQ(word(machine, sysvar::Vars), word(machine, sysvar::Prog) + program.size()) << "not a program of its own length";
}

INSTANTIATE_TEST_SUITE_P(Pictures, RomPictureTapeTest,
                         ::testing::Values(PictureCase{"every mix", [](int k) { return static_cast<std::uint8_t>(k * 7 & 0x7F); }, FeedTrap},
                                           PictureCase{"flashing white", [](int) -> std::uint8_t { return 0xFF; }, FeedTrap},
                                           PictureCase{"all black", [](int) -> std::uint8_t { return 0x00; }, FeedTrap},
                                           PictureCase{"every mix", [](int k) { return static_cast<std::uint8_t>(k * 5 & 0x7F); }, FeedSignal}));

class RomBadTapeTest : public ::testing::TestWithParam<Feed> {};

// A tape whose last check byte is wrong: the ROM's own check stops it with
// report R, "Loading error" in OpenSE's words, at line 10, so the loads
// above are truly checked.
TEST_P(RomBadTapeTest, ABadCheckByteIsATapeLoadingError) {
    SKIP_WITHOUT_ROM();
    Picture picture;
    auto built = tapBytes(pictureTape(picture));
    built.back() ^= 0x01;
    const std::vector<std::uint8_t> tape(built.begin(), built.end());
    RomMachine rom;
    ASSERT_NO_FATAL_FAILURE(boot(rom));
    const Loading loading = typeLoad(rom, tape, GetParam());
    ZxMachine& machine = rom.machine;
    ASSERT_TRUE(rom.runUntil(loading.limit, [&] { return screenRow(machine, 23).starts_with("Loading error, 10:1"); }))
        << screenText(machine);
    EXPECT_EQ(machine.memory[sysvar::ErrNr] & 0x7F, 0x1A);  // report R (OpenSE marks it shown in bit 7)
    EXPECT_EQ(word(machine, sysvar::PpC), 10u);
}

INSTANTIATE_TEST_SUITE_P(Feeds, RomBadTapeTest, ::testing::Values(FeedTrap, FeedSignal),
                         [](const auto& info) { return std::string(feedName(info.param)); });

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
