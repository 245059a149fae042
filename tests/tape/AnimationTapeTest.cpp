#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <z80ex/z80ex.h>

#include "support/ZxMachine.h"
#include "files/TapeMessage.h"
#include "forms/Tap.h"
#include "tape/AnimationTape.h"
#include "tape/PictureTape.h"

// The animation tape as a 48K Spectrum takes it: the blocks placed where the
// ROM's LOAD would put them, the loader's routine and the player run on an
// emulated Z80 through frame interrupts.
namespace {

using Frames = std::vector<CellBytes>;

constexpr int TopBorderTStates = 14336;  // from the interrupt to the first line of the picture

struct TapeBlock {
    std::uint8_t flag;
    std::vector<std::uint8_t> payload;
};

// Every block of a .tap, its checksum checked.
std::vector<TapeBlock> tapeBlocks(const std::vector<std::uint8_t>& tape) {
    std::vector<TapeBlock> blocks;
    std::size_t at = 0;
    while (at + 2 <= tape.size()) {
        const std::size_t length = tape[at] | tape[at + 1] << 8;
        EXPECT_GE(length, 2u);
        EXPECT_LE(at + 2 + length, tape.size());
        if (length < 2 || at + 2 + length > tape.size()) break;
        const std::uint8_t* flag = &tape[at + 2];
        EXPECT_EQ(tapeblock::checksum({flag, length - 1}), flag[length - 1]) << "block " << blocks.size();
        blocks.push_back({flag[0], {flag + 1, flag + length - 1}});
        at += 2 + length;
    }
    EXPECT_EQ(at, tape.size());
    return blocks;
}

unsigned word(const std::vector<std::uint8_t>& bytes, std::size_t at) { return bytes[at] | bytes[at + 1] << 8; }

// The numbers of one BASIC line, in their five-byte form after 0x0E.
std::vector<unsigned> lineNumbers(const std::vector<std::uint8_t>& program, unsigned line) {
    std::size_t at = 0;
    while (at + 4 <= program.size()) {
        const unsigned number = program[at] << 8 | program[at + 1];
        const std::size_t length = word(program, at + 2);
        if (number == line) {
            std::vector<unsigned> values;
            for (std::size_t k = at + 4; k + 5 < at + 4 + length; ++k)
                if (program[k] == 0x0E) values.push_back(word(program, k + 3)), k += 5;
            return values;
        }
        at += 4 + length;
    }
    return {};
}

// What the loader needs to know of a tape, read from its blocks.
struct LoadedTape {
    std::vector<std::uint8_t> program;
    unsigned codeStart = 0, codeLength = 0;
    unsigned clear = 0;        // line 10's CLEAR
    unsigned playerStart = 0;  // line 30's USR
    std::size_t bankBlocks = 0;
};

// The banks a 128K tape's blocks after the CODE block go to, in order.
constexpr int TapeBanks[] = {0, 1, 3, 4, 6, 7};

// Places the blocks as LOAD "" and LOAD ""CODE would: the program at PROG,
// the bytes at the address their header names; a 128K tape's blocks after
// them into the banks, as its LoadBanks would with the ROM's loader.
LoadedTape loadAsTheRomWould(ZxMachine& machine, const std::vector<std::uint8_t>& tape,
                             SpectrumModel model = SpectrumModel48K) {
    LoadedTape loaded;
    const auto blocks = tapeBlocks(tape);
    if (model == SpectrumModel48K) {
        EXPECT_EQ(blocks.size(), 4u);
        if (blocks.size() != 4) return loaded;
    } else {
        EXPECT_GE(blocks.size(), 4u);
        EXPECT_LE(blocks.size(), 4 + std::size(TapeBanks));
        if (blocks.size() < 4 || blocks.size() > 4 + std::size(TapeBanks)) return loaded;
        for (std::size_t b = 4; b < blocks.size(); ++b) {
            EXPECT_EQ(blocks[b].flag, 0xFF);
            EXPECT_LE(blocks[b].payload.size(), TapeBanks[b - 4] == 0 ? 0xFF58u - 0xC000u : 0x4000u);
            std::copy(blocks[b].payload.begin(), blocks[b].payload.end(), machine.bank(TapeBanks[b - 4]));
        }
        loaded.bankBlocks = blocks.size() - 4;
    }
    const auto& programHeader = blocks[0].payload;
    const auto& codeHeader = blocks[2].payload;
    EXPECT_EQ(blocks[0].flag, 0x00);
    EXPECT_EQ(programHeader[0], 0);                    // a program
    EXPECT_EQ(word(programHeader, 13), 10u);           // that runs itself from line 10
    EXPECT_EQ(word(programHeader, 11), blocks[1].payload.size());
    EXPECT_EQ(blocks[1].flag, 0xFF);
    EXPECT_EQ(codeHeader[0], 3);                       // bytes
    EXPECT_EQ(std::string(codeHeader.begin() + 1, codeHeader.begin() + 11), "frames    ");
    EXPECT_EQ(word(codeHeader, 11), blocks[3].payload.size());
    EXPECT_EQ(blocks[3].flag, 0xFF);

    loaded.program = blocks[1].payload;
    std::copy(loaded.program.begin(), loaded.program.end(), machine.memory.begin() + ZxMachine::Prog);
    loaded.codeStart = word(codeHeader, 13);
    loaded.codeLength = word(codeHeader, 11);
    // Below the user-defined graphics, and a 128K tape's below the banks.
    EXPECT_LE(loaded.codeStart + loaded.codeLength, model == SpectrumModel48K ? 0xFF58u : 0xC000u);
    std::copy(blocks[3].payload.begin(), blocks[3].payload.end(), machine.memory.begin() + loaded.codeStart);
    const auto clear = lineNumbers(loaded.program, 10);
    const auto usr = lineNumbers(loaded.program, 30);
    EXPECT_EQ(clear.size(), 1u);
    EXPECT_EQ(usr.size(), 1u);
    if (clear.size() == 1) loaded.clear = clear[0];
    if (usr.size() == 1) loaded.playerStart = usr[0];
    return loaded;
}

// BANK_M as 128 BASIC has it when it runs a program: the 48 BASIC ROM paged in, bank 0.
constexpr std::uint8_t BasicBankM = 0x10;

// The player's run: the tape loaded, BASIC's USR call made in the middle of
// a frame, as many frames as asked for run.
struct PlayerRun {
    ZxMachine machine;
    LoadedTape loaded;

    explicit PlayerRun(const std::vector<std::uint8_t>& tape, ZxModel model = ZxModel48,
                       SpectrumModel tapeModel = SpectrumModel48K)
        : machine(model) {
        loaded = loadAsTheRomWould(machine, tape, tapeModel);
        machine.memory[0x5C3B] = 0x2C;  // FLAGS as BASIC leaves them, a key waiting
        if (machine.timing().paging) {
            machine.memory[ZxMachine::BankM] = BasicBankM;
            machine.page(BasicBankM);
        }
        // The player writes its variables, after its code, and lays its
        // interrupt table up to 0xFD00 (the banked one up to 0xBF00); the
        // frames and the rest stay as loaded.
        machine.allowedFrom = loaded.playerStart;
        machine.allowedTo = tapeModel == SpectrumModel48K ? 0xFD01 : 0xBF01;
        machine.prepareCall(static_cast<std::uint16_t>(loaded.playerStart), stackTop());
        machine.runRestOfFrame(30000);
    }
    // BASIC's machine stack sits just below RAMTOP, the CLEAR address.
    std::uint16_t stackTop() const { return static_cast<std::uint16_t>(loaded.clear - 2); }
};

// Frame i of an animation: a picture that differs from the one before in
// about `changed` of every 768 cells.
Frames sampleFrames(int count, int changed, unsigned seed) {
    std::mt19937 random(seed);
    Frames frames(count);
    for (auto& cell : frames[0]) cell = static_cast<std::uint8_t>(random() & 0x7F);
    for (int i = 1; i < count; ++i) {
        frames[i] = frames[i - 1];
        for (int k = 0; k < changed; ++k) {
            std::uint8_t& cell = frames[i][random() % 768];
            cell = static_cast<std::uint8_t>((cell + 1 + random() % 127) & 0x7F);
        }
        frames[i][i % 768] ^= 0x40;  // never the same as the frame before
    }
    return frames;
}

// Which frame the screen holds after interrupt k: frame i appears on
// interrupt ceil(50 i / fps), the first on the first interrupt.
std::size_t frameShownAfter(int k, int fps, std::size_t count, bool once) {
    const std::size_t shown = static_cast<std::size_t>(k * fps / 50);  // frames after the first
    return once ? std::min(shown, count - 1) : shown % count;
}

bool newFrameOn(int k, int fps) { return k == 0 || k * fps / 50 != (k - 1) * fps / 50; }

std::vector<std::uint8_t> tapeOf(const Frames& frames, int fps, bool once, SpectrumModel machine = SpectrumModel48K) {
    const AnimationTapeBuild build = buildAnimationTape(frames, {fps, once, machine});
    EXPECT_FALSE(build.blocks.empty());
    return tapBytes(build.blocks);
}

}  // namespace

TEST(AnimationTapeTest, LoaderPlacesTheCodeAboveItsClearAndLaysTheCheckerboard) {
    const Frames frames = sampleFrames(3, 40, 1);
    ZxMachine machine;
    const LoadedTape loaded = loadAsTheRomWould(machine, tapeOf(frames, 10, false));
    EXPECT_EQ(loaded.clear, loaded.codeStart - 1);
    EXPECT_GT(loaded.playerStart, loaded.codeStart);
    EXPECT_LT(loaded.playerStart, loaded.codeStart + loaded.codeLength);
    EXPECT_GT(loaded.clear, ZxMachine::Prog + loaded.program.size() + 200);
    EXPECT_EQ(lineNumbers(loaded.program, 20), (std::vector<unsigned>{0, 23635, 256, 23636, 5}));

    // Line 20 calls PROG + 5, the routine behind line 0's REM.
    machine.allowedFrom = 0x4000;
    machine.allowedTo = 0x5800;
    machine.call(ZxMachine::Prog + 5, 0xFF00);
    ASSERT_TRUE(machine.returned());
    for (unsigned address = 0x4000; address < 0x5800; ++address)
        ASSERT_EQ(machine.memory[address], (address - 0x4000) / 256 % 2 ? 0xAA : 0x55) << address;
    EXPECT_TRUE(machine.strayWrites.empty());
}

struct ScheduleCase {
    int fps;
    bool once;
    int frameCount;
    int changed;  // cells of 768 a frame changes
};

void PrintTo(const ScheduleCase& c, std::ostream* out) {
    *out << c.fps << " fps, " << (c.once ? "once, " : "loop, ") << c.frameCount << " frames of " << c.changed << " changes";
}

class AnimationScheduleTest : public ::testing::TestWithParam<ScheduleCase> {};

// The attributes after every interrupt hold the frame due by then; they change
// only on the interrupts a frame is due, within the top border; a loop goes
// round more than once and a single run keeps its last frame.
TEST_P(AnimationScheduleTest, EveryFrameOnItsInterrupt) {
    const ScheduleCase c = GetParam();
    const Frames frames = sampleFrames(c.frameCount, c.changed, static_cast<unsigned>(c.fps * 7 + c.once));
    PlayerRun run(tapeOf(frames, c.fps, c.once));
    const int interrupts = 50 * (2 * c.frameCount + 1) / c.fps + 3;  // twice round and a bit
    run.machine.runFrames(interrupts);
    ASSERT_FALSE(run.machine.returned());
    const auto& seen = run.machine.frames();
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(interrupts));
    for (int k = 0; k < interrupts; ++k) {
        const std::size_t due = frameShownAfter(k, c.fps, frames.size(), c.once);
        ASSERT_EQ(seen[k].attributes, frames[due]) << "after interrupt " << k << ", frame " << due;
        const bool changes = newFrameOn(k, c.fps) && (k == 0 || due != frameShownAfter(k - 1, c.fps, frames.size(), c.once));
        EXPECT_EQ(seen[k].lastAttributeWrite >= 0, changes) << "interrupt " << k;
        EXPECT_LT(seen[k].lastAttributeWrite, TopBorderTStates) << "interrupt " << k;
    }
    EXPECT_TRUE(run.machine.strayWrites.empty()) << run.machine.strayWrites.front();
}

INSTANTIATE_TEST_SUITE_P(Rates, AnimationScheduleTest,
                         ::testing::Values(ScheduleCase{10, false, 4, 30}, ScheduleCase{10, true, 4, 30},
                                           ScheduleCase{1, false, 2, 768}, ScheduleCase{7, false, 3, 100},
                                           ScheduleCase{17, true, 5, 5}, ScheduleCase{25, false, 6, 300},
                                           ScheduleCase{50, false, 8, 768}, ScheduleCase{50, true, 3, 1}));

// The interrupt's vector byte is whatever the data bus holds: any of them
// must land on the player's handler.
TEST(AnimationTapeTest, AnyVectorByteReachesTheHandler) {
    const Frames frames = sampleFrames(3, 50, 3);
    for (const std::uint8_t bus : {0x00, 0x38, 0x7F, 0xFE, 0xFF}) {
        PlayerRun run(tapeOf(frames, 50, false));
        run.machine.dataBus = bus;
        run.machine.runFrames(7);
        ASSERT_EQ(run.machine.frames().size(), 7u);
        for (int k = 0; k < 7; ++k) EXPECT_EQ(run.machine.frames()[k].attributes, frames[k % 3]) << int(bus);
    }
}

// The change of one frame to the next, however the changed cells lie, is
// written before the beam reaches the picture's first line.
TEST(AnimationTapeTest, FrameChangesFitInTheTopBorder) {
    const auto pattern = [](int every) {
        CellBytes before{}, after{};
        for (int k = 0; k < 768; ++k) {
            before[k] = static_cast<std::uint8_t>(k & 0x3F);
            after[k] = k % every == 0 ? static_cast<std::uint8_t>(before[k] ^ 0x40) : before[k];
        }
        return Frames{before, after};
    };
    int worst = 0;
    for (const int every : {1, 2, 3, 6, 7, 8, 129, 256, 768}) {
        const Frames frames = pattern(every);
        PlayerRun run(tapeOf(frames, 50, false));
        run.machine.runFrames(4);
        ASSERT_EQ(run.machine.frames().size(), 4u);
        for (const auto& frame : run.machine.frames()) {
            EXPECT_LT(frame.lastAttributeWrite, TopBorderTStates) << "one cell in " << every;
            worst = std::max(worst, frame.lastAttributeWrite);
        }
        EXPECT_EQ(run.machine.frames()[1].attributes, frames[1]);
        EXPECT_EQ(run.machine.frames()[2].attributes, frames[0]);
    }
    RecordProperty("worstFrameChangeTStates", worst);
    EXPECT_GT(worst, 12288);  // a whole frame is 768 bytes at 16 T-states each
}

struct SpaceCase {
    bool once;
    int pressFrame;    // the frame SPACE goes down in
    int pressTState;   // and when in it
    int releaseFrame;  // the frame it is let go at the start of
};

void PrintTo(const SpaceCase& c, std::ostream* out) {
    *out << (c.once ? "once, " : "loop, ") << "down in frame " << c.pressFrame << " at " << c.pressTState
         << ", up at frame " << c.releaseFrame;
}

class AnimationSpaceTest : public ::testing::TestWithParam<SpaceCase> {};

// SPACE, down at any moment, ends the player once it is let go: back at the
// caller with BASIC's interrupt mode, IY, HL' and stack, no key left waiting,
// the program and the bitmap as they were.
TEST_P(AnimationSpaceTest, SpaceReturnsToBasic) {
    const SpaceCase c = GetParam();
    const Frames frames = sampleFrames(4, 200, 5);
    PlayerRun run(tapeOf(frames, 5, c.once));
    ZxMachine& machine = run.machine;
    const std::vector<std::uint8_t> bitmapBefore(machine.memory.begin() + 0x4000, machine.memory.begin() + 0x5800);
    const auto programBefore = std::vector<std::uint8_t>(machine.memory.begin() + ZxMachine::Prog,
                                                         machine.memory.begin() + ZxMachine::Prog + run.loaded.program.size());
    machine.runFrames(c.pressFrame);
    machine.atTState(c.pressTState, [](ZxMachine& m) { m.spaceDown = true; });
    machine.runFrames(c.releaseFrame - c.pressFrame);
    EXPECT_FALSE(machine.returned()) << "returned while SPACE was down";
    machine.runFrames(1, [&](int) { machine.spaceDown = false; });
    ASSERT_TRUE(machine.returned());
    EXPECT_EQ(machine.frames().size(), static_cast<std::size_t>(c.releaseFrame + 1));

    EXPECT_EQ(machine.reg(regIM), 1);
    EXPECT_EQ(machine.reg(regI), 0x3F);
    EXPECT_EQ(machine.reg(regIFF1), 1);
    EXPECT_EQ(machine.reg(regIY), 0x5C3A);
    EXPECT_EQ(machine.reg(regHL_), 0x2758);
    EXPECT_EQ(machine.reg(regSP), run.stackTop());
    EXPECT_EQ(machine.memory[0x5C3B] & 0x20, 0);  // no new key for BASIC
    EXPECT_TRUE(std::equal(programBefore.begin(), programBefore.end(), machine.memory.begin() + ZxMachine::Prog));
    EXPECT_TRUE(std::equal(bitmapBefore.begin(), bitmapBefore.end(), machine.memory.begin() + 0x4000));
    EXPECT_TRUE(machine.strayWrites.empty());
}

INSTANTIATE_TEST_SUITE_P(Moments, AnimationSpaceTest,
                         ::testing::Values(SpaceCase{false, 0, 2000, 1},     // during the first frame's change
                                           SpaceCase{false, 12, 40000, 14},  // between two frames
                                           SpaceCase{false, 30, 100, 45},    // held a while, through a loop
                                           SpaceCase{true, 60, 500, 62}));   // on the kept last frame

// --once: the last frame stays and nothing more is written.
TEST(AnimationTapeTest, OnceKeepsTheLastFrame) {
    const Frames frames = sampleFrames(3, 60, 9);
    PlayerRun run(tapeOf(frames, 25, true));
    run.machine.runFrames(40);
    const auto& seen = run.machine.frames();
    ASSERT_EQ(seen.size(), 40u);
    EXPECT_GE(seen[4].lastAttributeWrite, 0);  // the last frame is due on interrupt 4
    for (std::size_t k = 4; k < seen.size(); ++k) {
        EXPECT_EQ(seen[k].attributes, frames[2]) << k;
        if (k > 4) {
            EXPECT_EQ(seen[k].lastAttributeWrite, -1) << k;
        }
    }
}

// Frames that change little are stored as their changes: hundreds fit, and
// they play through to the end and round again.
TEST(AnimationTapeTest, HundredsOfSmallChangesFitAndPlay) {
    const Frames frames = sampleFrames(400, 8, 11);
    const std::vector<std::uint8_t> tape = tapeOf(frames, 50, false);
    EXPECT_LT(tape.size(), 20000u);
    PlayerRun run(tape);
    run.machine.runFrames(410);
    ASSERT_EQ(run.machine.frames().size(), 410u);
    for (int k = 0; k < 410; ++k) ASSERT_EQ(run.machine.frames()[k].attributes, frames[k % 400]) << k;
}

// Whole-screen changes every frame: 782 bytes each (6 runs of 128 cells and
// the end mark), and a loop adds the way back to the first.
TEST(AnimationTapeTest, RefusesFramesThatDoNotFit) {
    constexpr std::size_t FrameBytes = 6 * (2 + 128) + 2;
    Frames frames(60);
    for (std::size_t i = 0; i < frames.size(); ++i)
        for (int k = 0; k < 768; ++k) frames[i][k] = static_cast<std::uint8_t>((i * 37 + k) & 0x7F);
    const std::size_t capacity = animationCapacity();
    EXPECT_GT(capacity, 38000u);
    for (const bool once : {false, true}) {
        const std::size_t closing = once ? 0 : 1;
        const AnimationTapeBuild refused = buildAnimationTape(frames, {10, once});
        EXPECT_TRUE(refused.blocks.empty());
        const std::size_t fit = capacity / FrameBytes - closing;
        EXPECT_EQ(refused.framesThatFit, fit);
        EXPECT_EQ(refused.bytesMissing, FrameBytes * (frames.size() + closing) - capacity);
        const FileMessage message = framesDoNotFitMessage(refused, frames.size());
        EXPECT_EQ(message.text, "The frames do not fit in a 48K Spectrum: " + std::to_string(fit) + " of 60 fit, " +
                                    std::to_string(refused.bytesMissing) + " bytes are missing.");

        const Frames fitting(frames.begin(), frames.begin() + static_cast<long>(fit));
        const AnimationTapeBuild built = buildAnimationTape(fitting, {10, once});
        ASSERT_FALSE(built.blocks.empty());
        EXPECT_EQ(built.bytesMissing, 0u);
        const Frames oneMore(frames.begin(), frames.begin() + static_cast<long>(fit) + 1);
        EXPECT_TRUE(buildAnimationTape(oneMore, {10, once}).blocks.empty());

        // The fullest tape still loads above the loader and plays.
        PlayerRun run(tapBytes(built.blocks));
        run.machine.runFrames(6);
        ASSERT_EQ(run.machine.frames().size(), 6u);
        EXPECT_EQ(run.machine.frames()[5].attributes, fitting[1]);
    }
}

// What a run costs the player, measured: 89 T-states and 16 for its byte,
// one less when its skip carries into the next 256 cells.
TEST(AnimationTapeTest, ARunCosts89TStatesAnd88WhenItsSkipCarries) {
    const auto lastWrite = [](std::initializer_list<int> changed) {
        Frames frames(2);
        for (int k = 0; k < 768; ++k) frames[0][k] = frames[1][k] = static_cast<std::uint8_t>(k & 0x3F);
        for (const int cell : changed) frames[1][cell] ^= 0x40;
        PlayerRun run(tapeOf(frames, 50, false));
        run.machine.runFrames(2);
        EXPECT_EQ(run.machine.frames().at(1).attributes, frames[1]);
        return run.machine.frames().at(1).lastAttributeWrite;
    };
    const struct {
        std::initializer_list<int> more, fewer;  // the cells changed
        int difference;                          // of the last write's moment
    } cases[] = {
        {{0, 10, 20}, {0, 10}, 89 + 16},  // one run more, a skip of 9
        {{0, 256}, {0, 255}, -1},         // a skip of 255 that carries into the next 256 cells, one of 254 that does not
        {{100, 160}, {100, 150}, 0},      // how far a run skips costs nothing
        {{240, 300}, {240, 250}, -1},     // 59 from cell 241 carries, 9 does not
    };
    for (const auto& c : cases) EXPECT_EQ(lastWrite(c.more) - lastWrite(c.fewer), c.difference) << *c.more.begin();
}

// The Spectrums that page, each with its timing.
const ZxModel PagingModels[] = {ZxModel128, ZxModelPlus2A, ZxModelPentagon};

// Whole-screen frames, every cell new each frame: 782 bytes of changes each.
Frames wholeScreenFrames(int count) {
    Frames frames(count);
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < 768; ++k) frames[i][k] = static_cast<std::uint8_t>((i * 37 + k) & 0x7F);
    return frames;
}

// The most whole-screen frames a tape for `machine` takes.
int wholeScreenFramesThatFit(SpectrumModel machine, bool once) {
    int count = 40;
    while (!buildAnimationTape(wholeScreenFrames(count + 1), {10, once, machine}).blocks.empty()) ++count;
    return count;
}

// A 128K tape holds more than 2.8 times the 48K's whole-screen frames: the
// CODE block below the player and the six banks.
TEST(BankedTapeTest, HoldsMoreThanTwiceTheFramesOfA48K) {
    for (const bool once : {false, true}) {
        const int small = wholeScreenFramesThatFit(SpectrumModel48K, once);
        const int large = wholeScreenFramesThatFit(SpectrumModel128K, once);
        EXPECT_EQ(small, once ? 50 : 49);
        EXPECT_GE(large, 138) << (once ? "once" : "loop");
        EXPECT_GE(large * 10, small * 28);
        RecordProperty(once ? "framesOnce128K" : "framesLoop128K", large);
        const auto blocks = tapeBlocks(tapBytes(buildAnimationTape(wholeScreenFrames(large), {10, once, SpectrumModel128K}).blocks));
        EXPECT_EQ(blocks.size(), 4 + std::size(TapeBanks)) << "every bank used";
    }
    EXPECT_GT(animationCapacity(SpectrumModel128K), animationCapacity(SpectrumModel48K) + 80000);
}

// Frames that do not fit a 128K are refused with the numbers, and one frame
// fewer is a tape.
TEST(BankedTapeTest, RefusesFramesThatDoNotFitWithTheNumbers) {
    for (const bool once : {false, true}) {
        const int fit = wholeScreenFramesThatFit(SpectrumModel128K, once);
        const Frames frames = wholeScreenFrames(fit + 3);
        const AnimationTapeBuild refused = buildAnimationTape(frames, {10, once, SpectrumModel128K});
        EXPECT_TRUE(refused.blocks.empty());
        EXPECT_EQ(refused.framesThatFit, static_cast<std::size_t>(fit));
        EXPECT_GT(refused.bytesMissing, 2u * 782);
        EXPECT_LT(refused.bytesMissing, 4u * 782 + 8);
        EXPECT_EQ(framesDoNotFitMessage(refused, frames.size()).text,
                  "The frames do not fit in a 128K Spectrum: " + std::to_string(fit) + " of " + std::to_string(fit + 3) +
                      " fit, " + std::to_string(refused.bytesMissing) + " bytes are missing.");
    }
}

// Frames that change nothing cost only their end marks: that many of them
// are the fullest tape of each machine, one more is refused.
TEST(AnimationTapeTest, MostFramesIsWhatAnUnchangingClipFills) {
    for (const SpectrumModel machine : {SpectrumModel48K, SpectrumModel128K})
        for (const bool once : {false, true}) {
            const std::size_t most = mostAnimationFrames(machine, once);
            EXPECT_GT(most, machine == SpectrumModel48K ? 19000u : 60000u);
            const Frames frames(most + 1, wholeScreenFrames(1).front());
            const AnimationTapeBuild refused = buildAnimationTape(frames, {10, once, machine});
            EXPECT_TRUE(refused.blocks.empty());
            EXPECT_EQ(refused.framesThatFit, most) << spectrumModelName(machine) << (once ? " once" : " loop");
            EXPECT_LE(refused.bytesMissing, 2u);
            const AnimationTapeBuild built = buildAnimationTape(std::span(frames).first(most), {10, once, machine});
            ASSERT_FALSE(built.blocks.empty()) << spectrumModelName(machine) << (once ? " once" : " loop");
            if (machine == SpectrumModel48K && !once) {
                PlayerRun run(tapBytes(built.blocks));
                run.machine.runFrames(3);
                ASSERT_EQ(run.machine.frames().size(), 3u);
                EXPECT_EQ(run.machine.frames()[2].attributes, frames.front());
            }
        }
}

struct BankedCase {
    ZxModel model;
    int fps;
    bool once;
    int frameCount;  // 0: as many whole-screen frames as fit
};

void PrintTo(const BankedCase& c, std::ostream* out) {
    *out << ZxModelTimings[c.model].name << ", " << c.fps << " fps, " << (c.once ? "once, " : "loop, ")
         << (c.frameCount ? std::to_string(c.frameCount) : "all the") << " frames";
}

class BankedScheduleTest : public ::testing::TestWithParam<BankedCase> {};

// A 128K tape on every machine that pages: every frame on its interrupt,
// across all the banks and, looping, round twice; every change, a bank
// switch within one among them, before that machine's first picture line.
TEST_P(BankedScheduleTest, EveryFrameOnItsInterruptAcrossTheBanks) {
    const BankedCase c = GetParam();
    const Frames frames = c.frameCount ? sampleFrames(c.frameCount, 300, 21)
                                       : wholeScreenFrames(wholeScreenFramesThatFit(SpectrumModel128K, c.once));
    PlayerRun run(tapeOf(frames, c.fps, c.once, SpectrumModel128K), c.model, SpectrumModel128K);
    const int interrupts = 50 * (2 * static_cast<int>(frames.size()) + 1) / c.fps + 3;
    std::vector<int> switches;  // bank switches up to the start of each frame
    run.machine.runFrames(interrupts, [&](int) { switches.push_back(run.machine.bankSwitches()); });
    ASSERT_FALSE(run.machine.returned());
    const auto& seen = run.machine.frames();
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(interrupts));
    const int paper = run.machine.timing().firstPaperTState;
    int worst = 0, worstWithSwitch = 0;
    for (int k = 0; k < interrupts; ++k) {
        const std::size_t due = frameShownAfter(k, c.fps, frames.size(), c.once);
        ASSERT_EQ(seen[k].attributes, frames[due]) << "after interrupt " << k << ", frame " << due;
        EXPECT_LT(seen[k].lastAttributeWrite, paper) << "interrupt " << k;
        worst = std::max(worst, seen[k].lastAttributeWrite);
        const int switched = (k + 1 < interrupts ? switches[k + 1] : run.machine.bankSwitches()) - switches[k];
        if (switched > 0) worstWithSwitch = std::max(worstWithSwitch, seen[k].lastAttributeWrite);
    }
    EXPECT_TRUE(run.machine.strayWrites.empty()) << run.machine.strayWrites.front();
    if (c.frameCount == 0) {
        EXPECT_GE(run.machine.bankSwitches(), c.once ? 5 : 11);  // 0 to 1, 3, 4, 6, 7, and back to 0 and on when looping
        EXPECT_GT(worstWithSwitch, 12288);  // a whole frame with a bank switch within it
        RecordProperty("worstFrameChangeTStates", worst);
        RecordProperty("worstWithBankSwitch", worstWithSwitch);
        RecordProperty("firstPaperTState", paper);
    }
}

INSTANTIATE_TEST_SUITE_P(Machines, BankedScheduleTest,
                         ::testing::Values(BankedCase{ZxModel128, 50, false, 0}, BankedCase{ZxModel128, 25, true, 0},
                                           BankedCase{ZxModelPlus2A, 50, false, 0}, BankedCase{ZxModelPentagon, 50, false, 0},
                                           BankedCase{ZxModel128, 10, false, 4}, BankedCase{ZxModelPentagon, 7, true, 3}));

// SPACE on a 128K: back to BASIC as the 48K player returns, and the paging
// register and BANK_M as BASIC had them, whichever bank was paged in.
TEST(BankedTapeTest, SpaceReturnsWithBasicsPaging) {
    const Frames frames = wholeScreenFrames(wholeScreenFramesThatFit(SpectrumModel128K, false));
    for (const int pressAt : {3, 60, 130}) {
        PlayerRun run(tapeOf(frames, 50, false, SpectrumModel128K), ZxModel128, SpectrumModel128K);
        ZxMachine& machine = run.machine;
        const auto programBefore = std::vector<std::uint8_t>(machine.memory.begin() + ZxMachine::Prog,
                                                             machine.memory.begin() + ZxMachine::Prog + run.loaded.program.size());
        machine.runFrames(pressAt);
        const int bankWhenPressed = machine.pagedBank();
        machine.runFrames(3, [&](int) { machine.spaceDown = true; });
        machine.runFrames(2, [&](int) { machine.spaceDown = false; });
        ASSERT_TRUE(machine.returned()) << pressAt;
        if (pressAt > 60) {
            EXPECT_NE(bankWhenPressed, 0) << pressAt;
        }
        EXPECT_EQ(machine.pagingRegister(), BasicBankM) << pressAt;
        EXPECT_EQ(machine.memory[ZxMachine::BankM], BasicBankM) << pressAt;
        EXPECT_EQ(machine.reg(regIM), 1);
        EXPECT_EQ(machine.reg(regI), 0x3F);
        EXPECT_EQ(machine.reg(regIY), 0x5C3A);
        EXPECT_EQ(machine.reg(regSP), run.stackTop());
        EXPECT_TRUE(std::equal(programBefore.begin(), programBefore.end(), machine.memory.begin() + ZxMachine::Prog));
        EXPECT_TRUE(machine.strayWrites.empty());
    }
}

// LoadBanks on a 48K: paging does nothing there, so it says so (BC = 1)
// before it loads anything, writing only its own variables, the byte it
// tries at 0xC000 and BANK_M, which it puts back.
TEST(BankedTapeTest, LoadBanksFindsNoPagingOnA48K) {
    const Frames frames = sampleFrames(3, 40, 2);
    ZxMachine machine(ZxModel48);
    const LoadedTape loaded = loadAsTheRomWould(machine, tapeOf(frames, 10, false, SpectrumModel128K), SpectrumModel128K);
    const auto line15 = lineNumbers(loaded.program, 15);
    ASSERT_EQ(line15.size(), 1u);
    machine.allowedFrom = 0xBB00;  // its variables
    machine.allowedTo = 0xC001;    // and the byte it tries
    machine.memory[ZxMachine::BankM] = 0x3C;  // the 48K's printer buffer: put back as it was
    machine.call(static_cast<std::uint16_t>(line15[0]), static_cast<std::uint16_t>(loaded.clear - 2));
    ASSERT_TRUE(machine.returned());
    EXPECT_EQ(machine.reg(regBC), 1);
    EXPECT_EQ(machine.memory[ZxMachine::BankM], 0x3C);
    for (const std::uint16_t address : machine.strayWrites) EXPECT_EQ(address, ZxMachine::BankM);
}

// The worst changes of one frame to the next (every cell, or runs as many as
// the patterns make them) with a bank paged in between two of their runs:
// written before the first picture line of every machine that pages. The
// frames before it are moved on so that the CODE block's changes end inside
// the measured frame's.
TEST(BankedTapeTest, WorstChangesWithABankSwitchFitInTheTopBorder) {
    const auto blocksOf = [](const Frames& frames) {
        return tapeBlocks(tapBytes(buildAnimationTape(frames, {50, true, SpectrumModel128K}).blocks)).size();
    };
    int fillers = 1;
    while (blocksOf(wholeScreenFrames(fillers + 2)) == 4) ++fillers;  // room for one more, not two
    int worst = 0;
    for (const int every : {1, 2, 3, 6, 7, 8, 129, 256}) {
        CellBytes before{}, after{};
        for (int k = 0; k < 768; ++k) {
            before[k] = static_cast<std::uint8_t>(k & 0x3F);
            after[k] = k % every == 0 ? static_cast<std::uint8_t>(before[k] ^ 0x40) : before[k];
        }
        // The frames up to `before` in the CODE block, `after` not.
        const auto framesMovedBy = [&](int shift) {
            Frames frames = wholeScreenFrames(fillers);
            CellBytes moved = frames.back();
            for (int k = 0; k < shift; ++k) moved[k] ^= 0x40;  // one more run of `shift` bytes
            frames.insert(frames.end(), {moved, before});
            return frames;
        };
        int shift = 1;
        while (shift < 768) {
            Frames frames = framesMovedBy(shift);
            const bool beforeFits = blocksOf(frames) == 4;
            frames.push_back(after);
            if (beforeFits && blocksOf(frames) > 4) break;
            ++shift;
        }
        ASSERT_LT(shift, 768) << "one cell in " << every;
        Frames frames = framesMovedBy(shift);
        frames.push_back(after);
        const int measured = static_cast<int>(frames.size()) - 1;  // shown on interrupt `measured`
        PlayerRun run(tapeOf(frames, 50, true, SpectrumModel128K), ZxModel128, SpectrumModel128K);
        int pagedBefore = 0;
        run.machine.runFrames(measured + 1, [&](int k) {
            if (k == measured) pagedBefore = run.machine.pageWrites();
        });
        ASSERT_EQ(run.machine.frames().size(), static_cast<std::size_t>(measured + 1));
        const ZxMachine::Frame& frame = run.machine.frames().back();
        ASSERT_EQ(frame.attributes, after) << "one cell in " << every;
        EXPECT_EQ(run.machine.pageWrites(), pagedBefore + 1) << "one cell in " << every;
        worst = std::max(worst, frame.lastAttributeWrite);
        for (const ZxModelTiming& timing : ZxModelTimings) {
            if (timing.paging) {
                EXPECT_LT(frame.lastAttributeWrite, timing.firstPaperTState) << timing.name << ", one cell in " << every;
            }
        }
    }
    RecordProperty("worstFrameChangeWithBankSwitchTStates", worst);
    EXPECT_GT(worst, 12288);
}
