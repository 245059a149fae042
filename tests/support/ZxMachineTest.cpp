#include <gtest/gtest.h>
#include <libspectrum.h>

#include <z80ex/z80ex.h>

#include "support/ZxMachine.h"

// The emulated Spectrums themselves: their timings as Fuse's library gives
// them, and the 128's paging as code sees it through OUT and memory.
namespace {

// LD BC,0x7FFD : LD A,value : OUT (C),A, then LD HL,address : LD (HL),byte.
std::vector<std::uint8_t> pageAndPoke(std::uint8_t value, std::uint16_t address, std::uint8_t byte) {
    return {0x01, 0xFD, 0x7F, 0x3E, value, 0xED, 0x79,
            0x21, static_cast<std::uint8_t>(address & 0xFF), static_cast<std::uint8_t>(address >> 8), 0x36, byte};
}

// Runs the steps one after another, then RET, from 0x8000 on the stand-in ROM.
void runAll(ZxMachine& machine, const std::vector<std::vector<std::uint8_t>>& steps) {
    std::vector<std::uint8_t> code;
    for (const auto& step : steps) code.insert(code.end(), step.begin(), step.end());
    code.push_back(0xC9);  // RET
    std::copy(code.begin(), code.end(), machine.memory.begin() + 0x8000);
    machine.allowedFrom = 0x4000;
    machine.allowedTo = 0x10000;
    machine.call(0x8000, 0x9000);
    ASSERT_TRUE(machine.returned());
}

}  // namespace

TEST(ZxMachineTest, TimingsAreFusesOwn) {
    static const bool initialised = libspectrum_init() == LIBSPECTRUM_ERROR_NONE;
    ASSERT_TRUE(initialised);
    const struct {
        ZxModel model;
        libspectrum_machine fuse;
    } cases[] = {{ZxModel48, LIBSPECTRUM_MACHINE_48},
                 {ZxModel128, LIBSPECTRUM_MACHINE_128},
                 {ZxModel128, LIBSPECTRUM_MACHINE_PLUS2},
                 {ZxModelPlus2A, LIBSPECTRUM_MACHINE_PLUS2A},
                 {ZxModelPlus2A, LIBSPECTRUM_MACHINE_PLUS3},
                 {ZxModelPentagon, LIBSPECTRUM_MACHINE_PENT}};
    for (const auto& c : cases) {
        const ZxModelTiming& timing = ZxModelTimings[c.model];
        EXPECT_EQ(timing.frameTStates, static_cast<int>(libspectrum_timings_tstates_per_frame(c.fuse))) << timing.name;
        EXPECT_EQ(timing.firstPaperTState, static_cast<int>(libspectrum_timings_top_left_pixel(c.fuse))) << timing.name;
        EXPECT_EQ(timing.paging, (libspectrum_machine_capabilities(c.fuse) & LIBSPECTRUM_MACHINE_CAPABILITY_128_MEMORY) != 0)
            << timing.name;
    }
}

// Banks keep what was written to them while others are paged in; banks 5
// and 2 at 0xC000 are the RAM at 0x4000 and 0x8000; the shadow screen shows
// bank 7's attributes; the lock holds until reset; a 48K has no paging.
TEST(ZxMachineTest, PagingAsThe128Does) {
    ZxMachine machine(ZxModel128);
    runAll(machine, {pageAndPoke(1, 0xC000, 0x11), pageAndPoke(3, 0xC000, 0x33), pageAndPoke(7, 0xD800, 0x77),
                     pageAndPoke(0, 0xC000, 0x00)});
    EXPECT_EQ(machine.bank(1)[0], 0x11);
    EXPECT_EQ(machine.bank(3)[0], 0x33);
    EXPECT_EQ(machine.bank(7)[0x1800], 0x77);
    EXPECT_EQ(machine.pagedBank(), 0);
    EXPECT_EQ(machine.bankSwitches(), 4);

    runAll(machine, {pageAndPoke(5, 0xD800, 0x55), pageAndPoke(2, 0xC123, 0x22)});
    EXPECT_EQ(machine.memory[0x5800], 0x55);
    EXPECT_EQ(machine.memory[0x8123], 0x22);

    runAll(machine, {pageAndPoke(0x08 | 1, 0xC000, 0x12)});  // the shadow screen, bank 1 paged
    const std::uint8_t waitForever[] = {0x76, 0x18, 0xFD};  // HALT : JR -3
    std::copy(std::begin(waitForever), std::end(waitForever), machine.memory.begin() + 0x8100);
    machine.prepareCall(0x8100, 0x9000);
    machine.runFrames(1);
    ASSERT_EQ(machine.frames().size(), 1u);
    EXPECT_EQ(machine.frames().back().attributes[0], 0x77);

    runAll(machine, {pageAndPoke(0x20 | 4, 0xC000, 0x44), pageAndPoke(6, 0xC001, 0x66)});  // locked on bank 4
    EXPECT_TRUE(machine.pagingLocked());
    EXPECT_EQ(machine.pagedBank(), 4);
    EXPECT_EQ(machine.bank(4)[0], 0x44);
    EXPECT_EQ(machine.bank(4)[1], 0x66);
    EXPECT_EQ(machine.bank(1)[0], 0x12);

    ZxMachine small(ZxModel48);
    runAll(small, {pageAndPoke(1, 0xC000, 0x11), pageAndPoke(0, 0xC000, 0x22)});
    EXPECT_EQ(small.memory[0xC000], 0x22);
    EXPECT_EQ(small.bankSwitches(), 0);
}
