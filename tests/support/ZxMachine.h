#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

struct _z80_cpu_context;

// The Spectrums the machine can be, and what tells them apart for tape code:
// the frame's length, how long the interrupt is held, when the beam reaches
// the first line of the picture (the T-state of its top-left pixel), and
// whether the 0x7FFD port pages 16K banks in at 0xC000.
enum ZxModel { ZxModel48, ZxModel128, ZxModelPlus2A, ZxModelPentagon };

struct ZxModelTiming {
    const char* name;
    int frameTStates;
    int interruptLength;
    int firstPaperTState;
    bool paging;
};

// 48K: 312 lines of 224 T. 128 and +2: 311 lines of 228 T, the picture a
// line later. +2A and +3: the 128's frame, another contention. Pentagon:
// 320 lines of 224 T, no contention, 80 lines before the picture.
inline constexpr ZxModelTiming ZxModelTimings[] = {
    {"48K", 69888, 32, 14336, false},
    {"128K", 70908, 36, 14362, true},
    {"+2A", 70908, 32, 14365, true},
    {"Pentagon", 71680, 36, 17988, true},
};

// A Spectrum as far as tape code needs one (a 48K unless told otherwise), on the z80ex Z80: 64K of
// memory (a stand-in ROM below 16384 that writes do not change), the frame
// interrupt every 69,888 T-states held for 32, and the keyboard on port
// 0xFE. Instead of the ROM's BASIC, calls run the code at an address and end
// when it returns to ReturnTrap.
//
// With a real ROM loaded instead (loadRom) it starts from reset like the
// machine does, and a tape put in (insertTape) is read by the ROM's own
// LD-BYTES, its blocks handed over whole the way an emulator's tape trap does.
//
// The 128K models page RAM as the 128 does: banks 5 and 2 fixed at 0x4000 and
// 0x8000, the bank that bits 0-2 of port 0x7FFD choose at 0xC000 (0 at
// reset), bit 3 showing the shadow screen of bank 7 instead of bank 5's, bit 4
// the ROM (both hold the same one here), bit 5 locking the port until reset.
// `memory` is what the CPU sees: its top 16K is the paged bank (unless that
// is bank 2 or 5, which appear where they always are).
class ZxMachine {
public:
    static constexpr int FrameTStates = 69888;  // the 48K's; timing() has each model's
    static constexpr int InterruptLength = 32;
    static constexpr std::uint16_t BankM = 0x5B5C;  // where 128 BASIC keeps the paging register's last value
    static constexpr std::uint16_t ReturnTrap = 0x0100;  // "JR $" in the stand-in ROM
    static constexpr std::uint16_t Attributes = 0x5800;
    static constexpr std::uint16_t Prog = 23755;         // where LOAD puts a program
    static constexpr std::uint16_t LdBytes = 0x0556;     // the ROM's tape block loader
    static constexpr int RomSize = 16384;

    // What happened in one frame: the attributes as they were when it ended,
    // and the T-state (from the interrupt) of its last write to them, -1 for none.
    struct Frame {
        std::array<std::uint8_t, 768> attributes;
        int lastAttributeWrite = -1;
    };

    explicit ZxMachine(ZxModel model = ZxModel48);
    ~ZxMachine();
    ZxMachine(const ZxMachine&) = delete;
    ZxMachine& operator=(const ZxMachine&) = delete;

    std::array<std::uint8_t, 65536> memory{};

    ZxModel model() const { return model_; }
    const ZxModelTiming& timing() const { return ZxModelTimings[model_]; }
    // The last value written to the paging port, and the bank at 0xC000.
    std::uint8_t pagingRegister() const { return paging_; }
    int pagedBank() const { return paging_ & 7; }
    bool pagingLocked() const { return paging_ & 0x20; }
    // One 16K bank of RAM wherever it is now (0..7; 48K: 5, 2 and 0 only).
    std::uint8_t* bank(int number);
    // Writes to the paging port, as OUT would.
    void page(std::uint8_t value);
    // How many times the bank at 0xC000 changed, and how many writes the paging port took.
    int bankSwitches() const { return bankSwitches_; }
    int pageWrites() const { return pageWrites_; }
    bool spaceDown = false;
    // The keys held down: bit b of half-row r (the row that address line
    // A(8 + r) low selects on port 0xFE) is the key b from the row's outer end.
    std::array<std::uint8_t, 8> keysDown{};
    std::uint8_t dataBus = 0xFF;        // what the interrupt reads as its vector byte
    // Writes anywhere but the attributes, the 64 bytes below the call's stack,
    // FRAMES, FLAGS and [allowedFrom, allowedTo).
    std::vector<std::uint16_t> strayWrites;
    unsigned allowedFrom = 0, allowedTo = 0;

    // Sets up BASIC's side of a USR call: IY = ERR_NR, IM 1, I = 0x3F,
    // interrupts on, HL' marked, the stack at `stack` with ReturnTrap on it.
    void prepareCall(std::uint16_t address, std::uint16_t stack);
    // Runs whole frames from the start of one (the interrupt) until the
    // code returns or `frames` have passed. `beforeFrame(k)` runs as frame k starts.
    template <typename BeforeFrame>
    void runFrames(int frames, BeforeFrame beforeFrame) {
        for (int k = 0; k < frames && !returned(); ++k) {
            beforeFrame(k);
            runFrame();
        }
    }
    void runFrames(int frames) { runFrames(frames, [](int) {}); }
    // Runs from T-state `from` to the end of the current frame, as when BASIC
    // makes the call in the middle of one. Not counted among frames().
    void runRestOfFrame(int from);
    // Runs until the code returns, outside of frame timing (for the loader's routine).
    void call(std::uint16_t address, std::uint16_t stack);

    // Puts the 16K ROM in the file below 16384 and resets the CPU; false when
    // the file cannot be read whole. From then on the code never "returns":
    // runFrames runs as many frames as asked.
    bool loadRom(const char* path);
    // The .tap's blocks (each: 16-bit length, flag, data, check byte), read
    // in order by every call of LD-BYTES, whose return it then makes.
    void insertTape(const std::vector<std::uint8_t>& tap);
    std::size_t blocksRead() const { return tapeAt_; }
    // Or the tape played, from now, as the signal on the EAR bit (6) of port
    // 0xFE that the ROM's loader times: each block's pilot tone, sync pulses
    // and bits at the standard speed, a second of silence after it. Returns
    // how many T-states it lasts.
    long long playTape(const std::vector<std::uint8_t>& tap);
    std::size_t blocksOnTape() const { return tape_.size(); }
    // The frame (index into frames()) in which the PC first reached
    // `address` after the call, -1 until it does.
    void watchFor(std::uint16_t address) { watchAddress_ = address, watchFrame_ = -1; }
    int watchedFrame() const { return watchFrame_; }

    bool returned() const;
    std::uint16_t reg(int which) const;
    const std::vector<Frame>& frames() const { return frames_; }
    int tStateInFrame() const { return tState_; }
    // Called once, from inside a frame, when its T-state reaches `at`.
    void atTState(int at, void (*what)(ZxMachine&)) { hookAt_ = at; hook_ = what; }

private:
    void runFrame();
    int step();
    void loadBlock();
    bool earLevel();
    void write(std::uint16_t address, std::uint8_t value);
    std::uint8_t read(std::uint16_t address) const;
    std::uint16_t visible(std::uint16_t address) const;

    ZxModel model_;
    std::uint8_t paging_ = 0;
    int bankSwitches_ = 0;
    int pageWrites_ = 0;
    // The banks not paged in at 0xC000 (2 and 5 live in `memory` always).
    std::array<std::array<std::uint8_t, 16384>, 8> banks_{};
    _z80_cpu_context* cpu_;
    int tState_ = 0;
    std::uint16_t stackTop_ = 0;
    std::vector<Frame> frames_;
    int hookAt_ = -1;
    void (*hook_)(ZxMachine&) = nullptr;
    bool standInRom_ = true;
    std::vector<std::vector<std::uint8_t>> tape_;  // flag, data, check byte
    std::size_t tapeAt_ = 0;
    long long clock_ = 0;                 // T-states since the start
    std::vector<int> pulses_;             // the played tape: the time to each next edge
    std::size_t pulseAt_ = 0;
    long long nextEdge_ = 0;              // when pulses_[pulseAt_] ends
    bool ear_ = false;
    int watchAddress_ = -1;
    int watchFrame_ = -1;

    friend struct ZxMachineCallbacks;
};
