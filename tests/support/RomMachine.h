#pragma once

// A 48K Spectrum with a real BASIC ROM, OpenSE BASIC (a free replacement of
// the 48K ROM, with the standard tape loader at 0x0556), booted and its
// keyboard typed on: LOAD "" with the tape handed to the ROM's LD-BYTES or
// played into its loader as sound.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TapeStream.h"
#include "support/ZxMachine.h"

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

inline Key keyOf(char c) {
    for (int row = 0; row < 8; ++row)
        for (int bit = 0; bit < 5; ++bit)
            if (KeyRows[row][bit] == c) return {row, bit};
    ADD_FAILURE() << "no key for '" << c << "'";
    return Space;
}

// What is typed for one character: the key, and SYMBOL SHIFT with it for '"'.
inline std::vector<Key> keysFor(char c) {
    if (c == '"') return {SymbolShift, keyOf('p')};
    if (c == '\n') return {Enter};
    return {keyOf(c)};
}

inline unsigned word(const ZxMachine& machine, std::uint16_t address) {
    return machine.memory[address] | machine.memory[static_cast<std::uint16_t>(address + 1)] << 8;
}

// One text row of the screen read back through the character set BASIC
// prints with (CHARS), inverse characters (the cursor) as their plain
// selves, anything else as '?'.
inline std::string screenRow(const ZxMachine& machine, int row) {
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

inline std::string screenText(const ZxMachine& machine) {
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

inline std::vector<Block> blocksOf(const std::vector<std::uint8_t>& tap) {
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
inline unsigned lastNumber(const std::vector<std::uint8_t>& program) {
    unsigned value = 0;
    for (std::size_t k = 0; k + 5 < program.size(); ++k)
        if (program[k] == 0x0E && program[k + 1] == 0 && program[k + 2] == 0 && program[k + 5] == 0)
            value = program[k + 3] | program[k + 4] << 8;
    return value;
}

inline bool romMissing() { return !std::filesystem::exists(OpenSeRom); }
#define SKIP_WITHOUT_ROM() \
    if (romMissing()) GTEST_SKIP() << OpenSeRom << " is not installed (Debian package opense-basic)"

inline void boot(RomMachine& rom) {
    ASSERT_TRUE(rom.loaded()) << "cannot read " << OpenSeRom;
    ASSERT_TRUE(rom.boot()) << "the ROM did not start counting frames:\n" << screenText(rom.machine);
}

// How the ROM gets the tape: its LD-BYTES handed each block whole (as an
// emulator's tape trap does), or the tape played as sound into its loader.
enum Feed { FeedTrap, FeedSignal };

inline const char* feedName(Feed feed) { return feed == FeedTrap ? "trapped" : "played"; }

// LOAD "" typed the way OpenSE BASIC takes it: the keyword's letters, the
// quotes (SYMBOL SHIFT + P), then ENTER once the line reads as typed, the
// tape in or starting to play.
struct Loading {
    int limit;       // the frames to allow for loading and starting
    int tapeEnds;    // the frame (index into frames()) the played tape ends in, 0 for a trapped one
};

inline Loading typeLoad(RomMachine& rom, const std::vector<std::uint8_t>& tape, Feed feed) {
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

inline std::vector<std::uint8_t> programAt(const ZxMachine& machine, std::size_t length) {
    const unsigned prog = word(machine, sysvar::Prog);
    return {machine.memory.begin() + prog, machine.memory.begin() + static_cast<long>(prog + length)};
}
