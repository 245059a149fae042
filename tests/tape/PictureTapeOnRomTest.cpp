// The picture tape as a 48K Spectrum with a real BASIC ROM takes it: LOAD ""
// finds the blocks, runs the loader program, which loads the rest and shows
// the picture; a bad check byte is the ROM's own loading error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RomMachine.h"
#include "support/ZxMachine.h"
#include "forms/Tap.h"
#include "model/Picture.h"
#include "tape/PictureTape.h"

namespace {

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

}  // namespace
