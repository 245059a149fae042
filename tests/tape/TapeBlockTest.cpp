#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/TapeBlocksRead.h"
#include "forms/Tap.h"
#include "model/Picture.h"
#include "tape/AnimationTape.h"
#include "tape/PictureTape.h"
#include "tape/TapeBlock.h"

// The block builder under both tapes, and the .tap that libspectrum writes
// of its blocks: byte for byte what the tapes were when each still laid its
// own blocks, and when we wrote the .tap ourselves.
namespace {

using Bytes = std::vector<std::uint8_t>;

// 64-bit FNV-1a, to pin a whole tape in one number.
std::uint64_t fingerprint(const Bytes& bytes) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001B3ull;
    return hash;
}

Picture patternPicture(int step) {
    Picture picture;
    for (int k = 0; k < 768; ++k) picture.attributes()[k] = static_cast<std::uint8_t>(k * step & 0xFF);
    return picture;
}

std::vector<CellBytes> patternFrames(int count, int every) {
    std::vector<CellBytes> frames(count);
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < 768; ++k)
            frames[i][k] = static_cast<std::uint8_t>(k % every == 0 ? (k + 11 * i) & 0x7F : k & 0x3F);
    return frames;
}

Bytes pictureTape(int step) {
    const auto tape = tapBytes(pictureTape(patternPicture(step)));
    return Bytes(tape.begin(), tape.end());
}

struct KnownTape {
    const char* name;
    Bytes (*build)();
    std::size_t size;
    std::uint64_t fingerprint;
};

// Recorded from the tapes as they were written before the block builder.
const KnownTape KnownTapes[] = {
    {"picture, every byte", [] { return pictureTape(1); }, 944, 0x1A12A093F6268392},
    {"picture, black", [] { return pictureTape(0); }, 944, 0x5EB5CD6FDEF1E292},
    {"animation, 3 frames looping at 10",
     [] { return tapBytes(buildAnimationTape(patternFrames(3, 1), {10, false}).blocks); }, 3726, 0x9FBEEB96119E24BE},
    {"animation, 5 sparse frames once at 25",
     [] { return tapBytes(buildAnimationTape(patternFrames(5, 7), {25, true}).blocks); }, 2708, 0x7CDEAF66E79790BA},
};

}  // namespace

TEST(TapeBlockTest, TapesAreByteForByteAsBefore) {
    for (const KnownTape& known : KnownTapes) {
        const Bytes tape = known.build();
        EXPECT_EQ(tape.size(), known.size) << known.name;
        EXPECT_EQ(fingerprint(tape), known.fingerprint) << known.name << std::hex << " 0x" << fingerprint(tape);
        // libspectrum reads the same blocks, each one's XOR 0.
        const auto blocks = libspectrumBlocks(tape);
        ASSERT_EQ(blocks.size(), 4u) << known.name;
        std::size_t at = 0;
        for (const Bytes& block : blocks) {
            EXPECT_EQ(tape[at] | tape[at + 1] << 8, static_cast<int>(block.size())) << known.name;
            EXPECT_TRUE(std::equal(block.begin(), block.end(), tape.begin() + static_cast<long>(at) + 2)) << known.name;
            EXPECT_EQ(tapeblock::checksum(block), 0) << known.name;
            at += 2 + block.size();
        }
        EXPECT_EQ(at, tape.size());
    }
}

// A header block as the ROM reads it: 19 bytes after the length, the name
// padded (or cut) to ten, the words low byte first, the XOR of all 0.
TEST(TapeBlockTest, HeaderBlocksAsTheRomReadsThem) {
    const struct {
        tapeblock::TapeHeader header;
        Bytes expected;  // the 21 bytes of the block in a .tap
    } cases[] = {
        {tapeblock::programHeader("chunky", 126, 10),
         {0x13, 0x00, 0x00, 0x00, 'c', 'h', 'u', 'n', 'k', 'y', ' ', ' ', ' ', ' ', 0x7E, 0x00, 0x0A, 0x00, 0x7E, 0x00, 0x08}},
        {tapeblock::codeHeader("screen", 768, 22528),
         {0x13, 0x00, 0x00, 0x03, 's', 'c', 'r', 'e', 'e', 'n', ' ', ' ', ' ', ' ', 0x00, 0x03, 0x00, 0x58, 0x00, 0x80, 0xD4}},
        {tapeblock::codeHeader("elevenchars", 0x1234, 0xC000),
         {0x13, 0x00, 0x00, 0x03, 'e', 'l', 'e', 'v', 'e', 'n', 'c', 'h', 'a', 'r', 0x34, 0x12, 0x00, 0xC0, 0x00, 0x80, 0}},
    };
    for (const auto& c : cases) {
        Bytes expected = c.expected;
        if (expected.back() == 0) expected.back() = tapeblock::checksum({expected.data() + 2, 18});
        const tapeblock::Block block = tapeblock::headerBlock(c.header);
        EXPECT_EQ(block, Bytes(expected.begin() + 2, expected.end())) << c.header.name;
        EXPECT_EQ(tapeblock::checksum(block), 0) << c.header.name;
        EXPECT_EQ(tapBytes({block}), expected) << c.header.name;
    }
}

// A data block of any length: in a .tap the length counts flag and check
// byte; the check byte makes the XOR of flag, payload and itself 0.
TEST(TapeBlockTest, DataBlocksOfAnyLength) {
    for (const std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{255}, std::size_t{256}, std::size_t{49152}}) {
        Bytes payload(length);
        for (std::size_t k = 0; k < length; ++k) payload[k] = static_cast<std::uint8_t>(k * 31 + 7);
        const Bytes tape = tapBytes({tapeblock::headerBlock(tapeblock::codeHeader("x", 1, 0)), tapeblock::dataBlock(payload)});
        ASSERT_EQ(tape.size(), 21 + 2 + length + tapeblock::Overhead);
        const Bytes data(tape.begin() + 21, tape.end());
        EXPECT_EQ(data[0] | data[1] << 8, static_cast<int>(length + 2)) << length;
        EXPECT_EQ(data[2], 0xFF);
        EXPECT_TRUE(std::equal(payload.begin(), payload.end(), data.begin() + 3)) << length;
        EXPECT_EQ(tapeblock::checksum({data.data() + 2, length + 2}), 0) << length;
        EXPECT_EQ(libspectrumBlocks(tape).at(1).size(), length + 2) << length;
    }
}
