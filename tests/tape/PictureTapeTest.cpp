/*
 * Builds a picture's tape and takes its 944 bytes apart again. The bytes from pictureTape and
 * tapBytes are read back through libspectrum, through command-line tape tools run on a saved file,
 * and at fixed offsets. Those offsets rest on one layout: program header at 0, program at 21, CODE
 * header at 151, attributes at 172, each opening with a two-byte length and a flag. A loader of
 * another length moves the offsets behind it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>

#include "support/TapeBlocksRead.h"
#include "support/TempDir.h"
#include "forms/Tap.h"
#include "model/Picture.h"
#include "tape/PictureTape.h"
#include "view/RgbImage.h"

namespace {

Picture paintedPicture() {
    Picture p;
    for (int k = 0; k < 768; ++k) p.plotCell(k % 32, k / 32, (k * 3) % 72);
    return p;
}

}  // namespace

TEST(Tape, FourBlocksWithGoodChecksums) {
    const Picture picture = paintedPicture();
    const auto tape = tapBytes(pictureTape(picture));
    const Bytes tap(tape.begin(), tape.end());
    const auto blocks = libspectrumBlocks(tap);
    ASSERT_EQ(blocks.size(), 4u);
    // Flag and check byte are counted, the two length bytes are not: 17 header bytes make 19, the
    // 126 program bytes 128, the 768 attributes 770.
    const std::size_t lengths[] = {19, 128, 19, 770};
    const std::uint8_t flags[] = {0x00, 0xFF, 0x00, 0xFF};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(blocks[i].size(), lengths[i]) << i;
        EXPECT_EQ(blocks[i][0], flags[i]) << i;
        EXPECT_EQ(tapeblock::checksum(blocks[i]), 0) << "block " << i;
    }
    EXPECT_EQ(blocks[0].back(), 0x08);
    EXPECT_EQ(blocks[1].back(), 0x1F);
    EXPECT_EQ(blocks[2].back(), 0xD4);
    // The program header: "chunky", 126 bytes, autostart line 10.
    const Bytes& header = blocks[0];
    EXPECT_EQ(header[1], 0);
    EXPECT_EQ(std::string(header.begin() + 2, header.begin() + 12), "chunky    ");
    EXPECT_EQ(header[12] | header[13] << 8, 126);
    EXPECT_EQ(header[14] | header[15] << 8, 10);
    // The CODE header: "screen", 768 bytes at 22528.
    const Bytes& code = blocks[2];
    EXPECT_EQ(code[1], 3);
    EXPECT_EQ(std::string(code.begin() + 2, code.begin() + 12), "screen    ");
    EXPECT_EQ(code[12] | code[13] << 8, 768);
    EXPECT_EQ(code[14] | code[15] << 8, 22528);
    EXPECT_TRUE(std::equal(blocks[3].begin() + 1, blocks[3].end() - 1, picture.attributes()));
}

// The check byte is the XOR of flag and payload. An even number of equal attributes cancels in
// pairs, which leaves the flag 0xFF. It is the last byte of the tape, hence 943.
TEST(Tape, DataChecksumOfEqualAttributesIsFF) {
    Picture picture;
    picture.newPicture(37);
    EXPECT_EQ(tapBytes(pictureTape(picture))[943], 0xFF);
}

// The CODE block carries the attribute bytes, whatever the cells hold.
TEST(Tape, CodeBlockFollowsTheAttributesNotTheCells) {
    Picture a, b;
    a.attributes()[5] = 0xC7;
    b.attributes()[5] = 0xC7;
    // Written past plotCell, which would have changed the attribute too.
    b.cells[9] = 40;
    const auto ta = tapBytes(pictureTape(a)), tb = tapBytes(pictureTape(b));
    EXPECT_EQ(ta, tb);
    // The first attribute is at 175: 21 + 130 + 21 bytes of earlier blocks, two length bytes and
    // the flag.
    EXPECT_EQ(ta[175 + 5], 0xC7);
    EXPECT_EQ(ta.size(), 944u);
}

TEST(Tape, TapeToolsListTheLoader) {
    TempDir dir;
    const Picture picture = paintedPicture();
    const auto image = std::make_unique<RgbImage>(Black);
    ASSERT_TRUE(saveTapeFile({picture, *image}, dir.file("pic.tap")));
    EXPECT_EQ(readBytes(dir.file("pic.tap")).size(), 944u);
    const std::string listing = runCommand("listbasic '" + dir.file("pic.tap") + "'");
    EXPECT_NE(listing.find("   10 LOAD \"\"CODE 22528\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("   20 BORDER 0: RANDOMIZE USR (PEEK 23635+256*PEEK 23636+5)\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("   30 PAUSE 0\n"), std::string::npos) << listing;
    const std::string blocks = runCommand("tzxlist '" + dir.file("pic.tap") + "'");
    EXPECT_NE(blocks.find("Program: \"chunky    \" LINE 10"), std::string::npos) << blocks;
    EXPECT_NE(blocks.find("Bytes: \"screen    \" CODE  22528, 768"), std::string::npos) << blocks;
    EXPECT_EQ(blocks.find("FAIL"), std::string::npos) << blocks;
}

// The routine behind the REM fills the bitmap as the screen image holds it.
TEST(Tape, LoaderRoutineWritesTheCheckerboard) {
    const auto tape = tapBytes(pictureTape(Picture{}));
    const std::uint8_t* code = tape.data() + 29;
    std::array<std::uint8_t, 65536> memory{};
    std::copy_n(code, 26, memory.begin() + 30000);
    // A tiny interpreter for the seven instructions the routine uses.
    unsigned hl = 0, de = 0, bc = 0, pc = 30000;
    for (int steps = 0; steps < 100; ++steps) {
        const std::uint8_t op = memory[pc];
        auto word = [&] { return unsigned(memory[pc + 1] | memory[pc + 2] << 8); };
        if (op == 0x21) { hl = word(); pc += 3; }
        else if (op == 0x11) { de = word(); pc += 3; }
        else if (op == 0x01) { bc = word(); pc += 3; }
        else if (op == 0x36) { memory[hl] = memory[pc + 1]; pc += 2; }
        else if (op == 0x0D) { bc = (bc & 0xFF00) | ((bc - 1) & 0xFF); pc += 1; }
        else if (op == 0x06) { bc = (bc & 0xFF) | memory[pc + 1] << 8; pc += 2; }
        else if (op == 0xED && memory[pc + 1] == 0xB0) {
            // LDIR copies upwards byte by byte, so a destination just above the source repeats
            // what was written before. The count is tested after the decrement: a BC of 0 means
            // 65536 bytes, as on the Z80.
            do { memory[de++] = memory[hl++]; } while (--bc & 0xFFFF);
            pc += 2;
        } else if (op == 0xC9) break;
        else FAIL() << "unexpected opcode " << int(op);
    }
    const Picture picture;
    EXPECT_TRUE(std::equal(picture.screen.begin(), picture.screen.begin() + 6144, memory.begin() + 16384));
    // 16384 + 6144 = 22528 is the first byte behind the bitmap, so a copy one byte too long shows
    // here.
    EXPECT_EQ(memory[22528], 0);  // the attributes are not touched
}

// The loader's lines as other loaders take them over: whole, from the number
// to the end-of-line byte.
TEST(Tape, LoaderLinesAreWholeLines) {
    const auto tape = tapBytes(pictureTape(Picture{}));
    // Each offset is the one before plus its size, and the sizes add up to the program: 32 + 20 +
    // 61 + 13 = 126.
    const struct {
        unsigned number;
        std::size_t offset, size;  // in the tape
        std::uint8_t firstToken;
    } lines[] = {{0, 24, 32, 0xEA}, {10, 56, 20, 0xEF}, {20, 76, 61, 0xE7}, {30, 137, 13, 0xF2}};
    for (const auto& line : lines) {
        const auto found = loaderLine(line.number);
        ASSERT_EQ(found.size(), line.size) << line.number;
        EXPECT_TRUE(std::equal(found.begin(), found.end(), tape.begin() + static_cast<long>(line.offset))) << line.number;
        EXPECT_EQ(found[4], line.firstToken);
        EXPECT_EQ(found.back(), 0x0D);
    }
    for (const unsigned missing : {1u, 15u, 40u, 2560u}) EXPECT_TRUE(loaderLine(missing).empty()) << missing;
}
