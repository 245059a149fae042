#include "support/ZxMachine.h"

#include <algorithm>
#include <fstream>

#include <z80ex/z80ex.h>

namespace {

// The stand-in ROM: the IM 1 handler at 0x0038 only returns, and ReturnTrap
// holds the caller in place once the code has returned to it.
void layStandInRom(std::array<std::uint8_t, 65536>& memory) {
    memory[0x0038] = 0xFB;  // EI
    memory[0x0039] = 0xC9;  // RET
    memory[ZxMachine::ReturnTrap] = 0x18;      // JR $
    memory[ZxMachine::ReturnTrap + 1] = 0xFE;
}

}  // namespace

struct ZxMachineCallbacks {
    static Z80EX_BYTE readMemory(Z80EX_CONTEXT*, Z80EX_WORD address, int, void* data) {
        return static_cast<ZxMachine*>(data)->read(address);
    }
    static void writeMemory(Z80EX_CONTEXT*, Z80EX_WORD address, Z80EX_BYTE value, void* data) {
        static_cast<ZxMachine*>(data)->write(address, value);
    }
    // The ULA answers every even port: a key that is down reads 0 in its
    // bit, in every half-row whose address line (A8..A15) is low. SPACE is
    // bit 0 of the half-row that A15 selects. The EAR bit 6 is the tape playing, 0 with none.
    static Z80EX_BYTE readPort(Z80EX_CONTEXT*, Z80EX_WORD port, void* data) {
        auto* machine = static_cast<ZxMachine*>(data);
        if (port & 1) return 0xFF;
        const std::uint8_t ear = machine->earLevel() ? 0x40 : 0x00;
        std::uint8_t down = machine->spaceDown && !(port & 0x8000) ? 0x01 : 0x00;
        for (int row = 0; row < 8; ++row)
            if (!(port & (0x100 << row))) down |= machine->keysDown[row];
        return static_cast<Z80EX_BYTE>((0xBF | ear) & ~(down & 0x1F));
    }
    // The 128's paging port answers when A15 and A1 are low (0x7FFD, the +2A's
    // as well with A14 high as the ROM writes it).
    static void writePort(Z80EX_CONTEXT*, Z80EX_WORD port, Z80EX_BYTE value, void* data) {
        auto* machine = static_cast<ZxMachine*>(data);
        if (machine->timing().paging && !(port & 0x8002)) machine->page(value);
    }
    static Z80EX_BYTE readVector(Z80EX_CONTEXT*, void* data) { return static_cast<ZxMachine*>(data)->dataBus; }
};

ZxMachine::ZxMachine(ZxModel model)
    : model_(model),
      cpu_(z80ex_create(ZxMachineCallbacks::readMemory, this, ZxMachineCallbacks::writeMemory, this,
                        ZxMachineCallbacks::readPort, this, ZxMachineCallbacks::writePort, this,
                        ZxMachineCallbacks::readVector, this)) {
    layStandInRom(memory);
}

ZxMachine::~ZxMachine() { z80ex_destroy(cpu_); }

// Bank 5 or 2 paged in at 0xC000 is the same RAM as at 0x4000 or 0x8000.
std::uint16_t ZxMachine::visible(std::uint16_t address) const {
    if (address < 0xC000) return address;
    if (pagedBank() == 5) return static_cast<std::uint16_t>(address - 0x8000);
    if (pagedBank() == 2) return static_cast<std::uint16_t>(address - 0x4000);
    return address;
}

std::uint8_t ZxMachine::read(std::uint16_t address) const { return memory[visible(address)]; }

std::uint8_t* ZxMachine::bank(int number) {
    if (number == 5) return memory.data() + 0x4000;
    if (number == 2) return memory.data() + 0x8000;
    if (number == pagedBank()) return memory.data() + 0xC000;
    return banks_[number].data();
}

void ZxMachine::page(std::uint8_t value) {
    ++pageWrites_;
    if (pagingLocked()) return;
    const int from = pagedBank(), to = value & 7;
    if (from != to) {
        if (from != 2 && from != 5) std::copy_n(memory.begin() + 0xC000, 16384, banks_[from].begin());
        if (to != 2 && to != 5) std::copy_n(banks_[to].begin(), 16384, memory.begin() + 0xC000);
        ++bankSwitches_;
    }
    paging_ = value;
}

void ZxMachine::write(std::uint16_t address, std::uint8_t value) {
    if (address < 0x4000) return;  // ROM
    address = visible(address);
    const bool attribute = address >= Attributes && address < Attributes + 768;
    if (attribute && !frames_.empty()) frames_.back().lastAttributeWrite = tState_ + z80ex_op_tstate(cpu_);
    const bool stack = address >= stackTop_ - 64 && address < stackTop_;
    const bool variable = address == 0x5C78 || address == 0x5C79 || address == 0x5C3B ||  // FRAMES, FLAGS
                          (timing().paging && address == BankM);
    const bool allowed = attribute || stack || variable || (address >= allowedFrom && address < allowedTo);
    if (!allowed) strayWrites.push_back(address);
    memory[address] = value;
}

void ZxMachine::prepareCall(std::uint16_t address, std::uint16_t stack) {
    z80ex_reset(cpu_);
    stackTop_ = stack;
    memory[stack - 2] = ReturnTrap & 0xFF;
    memory[stack - 1] = ReturnTrap >> 8;
    z80ex_set_reg(cpu_, regSP, stack - 2);
    z80ex_set_reg(cpu_, regPC, address);
    z80ex_set_reg(cpu_, regIY, 0x5C3A);
    z80ex_set_reg(cpu_, regHL_, 0x2758);
    z80ex_set_reg(cpu_, regI, 0x3F);
    z80ex_set_reg(cpu_, regIM, 1);
    z80ex_set_reg(cpu_, regIFF1, 1);
    z80ex_set_reg(cpu_, regIFF2, 1);
}

void ZxMachine::call(std::uint16_t address, std::uint16_t stack) {
    prepareCall(address, stack);
    z80ex_set_reg(cpu_, regIFF1, 0);
    for (long steps = 0; !returned() && steps < 1000000; ++steps) z80ex_step(cpu_);
}

bool ZxMachine::loadRom(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::array<char, RomSize> rom{};
    if (!file.read(rom.data(), RomSize)) return false;
    std::copy(rom.begin(), rom.end(), memory.begin());
    standInRom_ = false;
    paging_ = 0;
    allowedFrom = 0x4000;  // BASIC writes anywhere in RAM
    allowedTo = 0x10000;
    z80ex_reset(cpu_);
    return true;
}

void ZxMachine::insertTape(const std::vector<std::uint8_t>& tap) {
    tape_.clear();
    tapeAt_ = 0;
    for (std::size_t at = 0; at + 2 <= tap.size();) {
        const std::size_t length = tap[at] | tap[at + 1] << 8;
        const std::size_t end = std::min(tap.size(), at + 2 + length);
        tape_.emplace_back(tap.begin() + static_cast<long>(at) + 2, tap.begin() + static_cast<long>(end));
        at = end;
    }
}

// LD-BYTES takes A = the flag byte wanted, IX = where to, DE = how many, and
// carry set to LOAD (reset to VERIFY). It reads the next block and returns
// with carry set when the flag matched, all DE bytes came (loaded or, for
// VERIFY, equal) and the check byte made the XOR of the whole block 0; else
// with carry reset, the block gone by (the ROM's LOAD "" looks for its
// header so). It leaves IX past the bytes it took, DE the count still
// missing, interrupts on as SA/LD-RET does, and returns to its caller.
void ZxMachine::loadBlock() {
    const std::uint16_t af = z80ex_get_reg(cpu_, regAF);
    const std::uint8_t flag = af >> 8;
    const bool load = af & 0x01;
    std::uint16_t ix = z80ex_get_reg(cpu_, regIX);
    std::uint16_t de = z80ex_get_reg(cpu_, regDE);
    const auto& block = tape_[tapeAt_++];
    bool ok = !block.empty() && block[0] == flag;
    if (ok) {
        std::uint8_t parity = block[0];
        const std::size_t data = block.size() - 1;  // the bytes after the flag, the check byte last
        std::size_t k = 1;
        for (; de > 0 && k < data; ++k, --de, ++ix) {
            if (load) memory[visible(ix)] = ix >= 0x4000 ? block[k] : memory[visible(ix)];
            else ok = ok && read(ix) == block[k];
            parity ^= block[k];
        }
        ok = ok && de == 0 && k == data && (parity ^ block[k]) == 0;
    }
    z80ex_set_reg(cpu_, regAF, ok ? 0x0093 : 0x0000);  // after CP 1 with H = 0: carry; after a failed check: none
    z80ex_set_reg(cpu_, regIX, ix);
    z80ex_set_reg(cpu_, regDE, de);
    const std::uint16_t sp = z80ex_get_reg(cpu_, regSP);
    z80ex_set_reg(cpu_, regPC, read(sp) | read(static_cast<std::uint16_t>(sp + 1)) << 8);
    z80ex_set_reg(cpu_, regSP, static_cast<std::uint16_t>(sp + 2));
    z80ex_set_reg(cpu_, regIFF1, 1);
    z80ex_set_reg(cpu_, regIFF2, 1);
}

namespace {

// The ROM's tape timing in T-states: a pilot pulse (8063 of them before a
// header, 3223 before data), the two sync pulses, and the two pulses of a
// 0 bit and of a 1 bit, most significant bit first.
constexpr int PilotPulse = 2168, HeaderPilots = 8063, DataPilots = 3223;
constexpr int SyncFirst = 667, SyncSecond = 735;
constexpr int ZeroPulse = 855, OnePulse = 1710;
constexpr int PauseAfterBlock = 3500000;  // one second

}  // namespace

long long ZxMachine::playTape(const std::vector<std::uint8_t>& tap) {
    pulses_.clear();
    for (std::size_t at = 0; at + 2 <= tap.size();) {
        const std::size_t length = tap[at] | tap[at + 1] << 8;
        const std::size_t end = std::min(tap.size(), at + 2 + length);
        const bool header = length > 0 && tap[at + 2] < 0x80;
        pulses_.insert(pulses_.end(), header ? HeaderPilots : DataPilots, PilotPulse);
        pulses_.insert(pulses_.end(), {SyncFirst, SyncSecond});
        for (std::size_t k = at + 2; k < end; ++k)
            for (int bit = 7; bit >= 0; --bit) pulses_.insert(pulses_.end(), 2, tap[k] >> bit & 1 ? OnePulse : ZeroPulse);
        pulses_.push_back(PauseAfterBlock);  // the last edge, then the level stays
        at = end;
    }
    pulseAt_ = 0;
    nextEdge_ = clock_ + (pulses_.empty() ? 0 : pulses_[0]);
    long long length = 0;
    for (const int pulse : pulses_) length += pulse;
    return length;
}

// The level at this moment of the instruction reading the port.
bool ZxMachine::earLevel() {
    const long long now = clock_ + z80ex_op_tstate(cpu_);
    while (pulseAt_ < pulses_.size() && now >= nextEdge_) {
        ear_ = !ear_;
        if (++pulseAt_ < pulses_.size()) nextEdge_ += pulses_[pulseAt_];
    }
    return ear_;
}

// One instruction, or a block read whole when the ROM's loader is called
// with a block left on the tape (with none it runs, and waits for a signal
// that never comes, as on the machine).
int ZxMachine::step() {
    const std::uint16_t pc = z80ex_get_reg(cpu_, regPC);
    if (pc == watchAddress_ && watchFrame_ < 0) watchFrame_ = static_cast<int>(frames_.size()) - 1;
    if (!standInRom_ && pc == LdBytes && tapeAt_ < tape_.size() && !z80ex_last_op_type(cpu_)) {
        loadBlock();
        return 4;
    }
    return z80ex_step(cpu_);
}

bool ZxMachine::returned() const { return standInRom_ && z80ex_get_reg(cpu_, regPC) == ReturnTrap; }

std::uint16_t ZxMachine::reg(int which) const { return z80ex_get_reg(cpu_, static_cast<Z80_REG_T>(which)); }

void ZxMachine::runRestOfFrame(int from) {
    for (tState_ = from; tState_ < timing().frameTStates && !returned();) {
        const int spent = step();
        tState_ += spent;
        clock_ += spent;
    }
}

void ZxMachine::runFrame() {
    frames_.push_back({});
    tState_ = 0;
    bool interrupted = false;
    while (tState_ < timing().frameTStates) {
        if (hook_ && tState_ >= hookAt_) {
            auto* hook = hook_;
            hook_ = nullptr;
            hook(*this);
        }
        int spent = 0;
        if (!interrupted && tState_ < timing().interruptLength && z80ex_int_possible(cpu_)) {
            spent = z80ex_int(cpu_);
            interrupted = spent > 0;
        }
        if (!spent) spent = step();
        tState_ += spent;
        clock_ += spent;
    }
    // The attributes of the screen shown: bank 5's, or bank 7's when bit 3 says so.
    const std::uint8_t* screen = paging_ & 0x08 ? bank(7) : bank(5);
    std::copy_n(screen + 0x1800, 768, frames_.back().attributes.begin());
}
