/*
 * Runs Z80 code on the z80ex emulator, over one 64K array that the callbacks read and write.
 * prepareCall sets the registers and plants ReturnTrap as the return address, so reaching it
 * counts as returned. call does this itself and runs the code to its end, while runFrame goes on
 * from the current state for one frame and records the attributes. Stores by the code pass through
 * write, which shields the ROM and lists stray addresses.
 */
#include "ZxMachine.h"

#include <algorithm>

#include <z80ex/z80ex.h>

namespace {

// The stand-in ROM: the IM 1 handler at 0x0038 only returns, and ReturnTrap
// holds the caller in place once the code has returned to it.
void layStandInRom(std::array<std::uint8_t, 65536>& memory) {
    // EI takes effect after the instruction that follows it, so RET finishes before another
    // interrupt can come.
    memory[0x0038] = 0xFB;  // EI
    memory[0x0039] = 0xC9;  // RET
    // The displacement 0xFE is -2, counted from the end of this two-byte jump, so it lands on
    // itself.
    memory[ZxMachine::ReturnTrap] = 0x18;      // JR $
    memory[ZxMachine::ReturnTrap + 1] = 0xFE;
}

}  // namespace

struct ZxMachineCallbacks {
    static Z80EX_BYTE readMemory(Z80EX_CONTEXT*, Z80EX_WORD address, int, void* data) {
        return static_cast<ZxMachine*>(data)->memory[address];
    }
    static void writeMemory(Z80EX_CONTEXT*, Z80EX_WORD address, Z80EX_BYTE value, void* data) {
        static_cast<ZxMachine*>(data)->write(address, value);
    }
    // The ULA answers every even port: a key that is down reads 0 in its
    // half-row's bit. SPACE is bit 0 of the half-row that A15 low selects.
    static Z80EX_BYTE readPort(Z80EX_CONTEXT*, Z80EX_WORD port, void* data) {
        const auto* machine = static_cast<ZxMachine*>(data);
        if (port & 1) return 0xFF;
        const bool space = machine->spaceDown && !(port & 0x8000);
        // Port 0x7FFE has A15 low and reads 0xBE with SPACE down; 0xFEFE has it high and reads
        // 0xBF.
        return space ? 0xBE : 0xBF;
    }
    static void writePort(Z80EX_CONTEXT*, Z80EX_WORD, Z80EX_BYTE, void*) {}
    static Z80EX_BYTE readVector(Z80EX_CONTEXT*, void* data) { return static_cast<ZxMachine*>(data)->dataBus; }
};

ZxMachine::ZxMachine()
    : cpu_(z80ex_create(ZxMachineCallbacks::readMemory, this, ZxMachineCallbacks::writeMemory, this,
                        ZxMachineCallbacks::readPort, this, ZxMachineCallbacks::writePort, this,
                        ZxMachineCallbacks::readVector, this)) {
    layStandInRom(memory);
}

ZxMachine::~ZxMachine() { z80ex_destroy(cpu_); }

void ZxMachine::write(std::uint16_t address, std::uint8_t value) {
    if (address < 0x4000) return;  // ROM
    const bool attribute = address >= Attributes && address < Attributes + 768;
    // tState_ moves on after a step, so the T-states already spent inside the running one are
    // added.
    if (attribute && !frames_.empty()) frames_.back().lastAttributeWrite = tState_ + z80ex_op_tstate(cpu_);
    const bool stack = address >= stackTop_ - 64 && address < stackTop_;
    const bool variable = address == 0x5C78 || address == 0x5C79 || address == 0x5C3B;  // FRAMES, FLAGS
    const bool allowed = attribute || stack || variable || (address >= allowedFrom && address < allowedTo);
    if (!allowed) strayWrites.push_back(address);
    memory[address] = value;
}

void ZxMachine::prepareCall(std::uint16_t address, std::uint16_t stack) {
    z80ex_reset(cpu_);
    stackTop_ = stack;
    // Low byte first, as CALL would push it: the code's last RET pops ReturnTrap into PC.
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
    // No interrupt is raised here, so code waiting in HALT runs to the step limit; returned()
    // tells that from a real return.
    for (long steps = 0; !returned() && steps < 1000000; ++steps) z80ex_step(cpu_);
}

bool ZxMachine::returned() const { return z80ex_get_reg(cpu_, regPC) == ReturnTrap; }

std::uint16_t ZxMachine::reg(int which) const { return z80ex_get_reg(cpu_, static_cast<Z80_REG_T>(which)); }

void ZxMachine::runRestOfFrame(int from) {
    for (tState_ = from; tState_ < FrameTStates && !returned();) tState_ += z80ex_step(cpu_);
}

void ZxMachine::runFrame() {
    frames_.push_back({});
    tState_ = 0;
    bool interrupted = false;
    while (tState_ < FrameTStates) {
        if (hook_ && tState_ >= hookAt_) {
            auto* hook = hook_;
            // Cleared before the call, so the hook runs once and may set another.
            hook_ = nullptr;
            hook(*this);
        }
        int spent = 0;
        // At most one interrupt a frame, and only in its first InterruptLength T-states: code that
        // keeps interrupts off for that long misses it.
        if (!interrupted && tState_ < InterruptLength && z80ex_int_possible(cpu_)) {
            spent = z80ex_int(cpu_);
            interrupted = spent > 0;
        }
        if (!spent) spent = z80ex_step(cpu_);
        tState_ += spent;
    }
    std::copy_n(memory.begin() + Attributes, 768, frames_.back().attributes.begin());
}
