/*
 * Checks that exifOrientation reads the orientation from a block of TIFF data and answers 1,
 * upright, whenever the block is absent, cut or malformed. Blocks are built field by field with
 * ExifBlock, or taken from usualBlock and then damaged, and go through orientationOf to the
 * reader. Nearly every case runs in both byte orders. Damaged blocks carry an orientation other
 * than 1 wherever they have one, so a reader that overlooked the damage would give itself away.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/ExifBlock.h"
#include "forms/Exif.h"

using decode::exifOrientation;

namespace {

using Bytes = std::vector<std::uint8_t>;
using decodetest::ExifBlock;
using decodetest::ImageWidth;
using decodetest::Orientation;
using decodetest::usualBlock;

int orientationOf(const Bytes& bytes) { return exifOrientation(bytes.data(), bytes.size()); }

// Puts the six-byte Exif mark in front. Offsets inside the block stay as they were, so the reader
// must count them from after the mark.
Bytes withJpegPrefix(Bytes bytes) {
    const Bytes prefix = {'E', 'x', 'i', 'f', 0, 0};
    bytes.insert(bytes.begin(), prefix.begin(), prefix.end());
    return bytes;
}

}  // namespace

TEST(ExifTest, EveryOrientationInBothByteOrders) {
    for (bool big : {false, true})
        for (unsigned orientation = 1; orientation <= 8; ++orientation) {
            const Bytes block = usualBlock(big, orientation);
            EXPECT_EQ(orientationOf(block), static_cast<int>(orientation)) << big << " " << orientation;
            EXPECT_EQ(orientationOf(withJpegPrefix(block)), static_cast<int>(orientation)) << big << " " << orientation;
        }
}

// A directory placed further on, after other data, is found by its offset.
TEST(ExifTest, DirectoryIsFoundByItsOffset) {
    for (bool big : {false, true}) {
        ExifBlock b(big);
        b.u32(20);
        // Fills up to byte 20, so that the entry count lands just where the offset points. A
        // reader that took the directory to be at 8 would find 0xEEEE entries there.
        b.bytes.resize(20, 0xEE);
        b.u16(1);
        b.shortEntry(Orientation, 6);
        b.u32(0);
        EXPECT_EQ(orientationOf(b.bytes), 6) << big;
    }
}

TEST(ExifTest, AbsentOrientationIsUpright) {
    for (bool big : {false, true}) {
        ExifBlock b(big);
        b.u32(8);
        b.u16(1);
        b.shortEntry(ImageWidth, 6);  // a 6 under another tag
        b.u32(0);
        EXPECT_EQ(orientationOf(b.bytes), 1) << big;
        // A directory with no entries is well formed and simply has no orientation.
        ExifBlock empty(big);
        empty.u32(8);
        empty.u16(0);
        empty.u32(0);
        EXPECT_EQ(orientationOf(empty.bytes), 1) << big;
    }
}

// Every block cut short of its directory's end, the link to the next
// directory included, is malformed.
TEST(ExifTest, CutBlocksAreUpright) {
    for (bool big : {false, true}) {
        const Bytes block = usualBlock(big, 8);
        // Starts at an empty block and stops one byte short of the whole. The last few cuts still
        // hold the complete orientation entry and lose only part of the link after it.
        for (std::size_t size = 0; size < block.size(); ++size) {
            const Bytes cut(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_EQ(orientationOf(cut), 1) << big << " " << size;
            EXPECT_EQ(orientationOf(withJpegPrefix(cut)), 1) << big << " " << size;
        }
    }
}

TEST(ExifTest, MalformedBlocksAreUpright) {
    struct Case {
        std::string name;
        Bytes bytes;
    };
    std::vector<Case> cases;
    for (bool big : {false, true}) {
        const std::string order = big ? " (MM)" : " (II)";
        Bytes mixedOrder = usualBlock(big, 6);
        mixedOrder[1] = big ? 'I' : 'M';
        cases.push_back({"mixed byte order marks" + order, mixedOrder});
        Bytes notTiff = usualBlock(big, 6);
        // The low byte of the 42 is at index 3 in big-endian order and at 2 in little-endian
        // order.
        notTiff[big ? 3 : 2] = 43;
        cases.push_back({"43 for 42" + order, notTiff});
        // 0, 4 and 7 point into the 8-byte header and 60 lies past the end. The two largest would
        // wrap round to a small number if the 2 bytes of the entry count were added in 32 bits.
        for (std::uint32_t offset : {0u, 4u, 7u, 60u, 0xFFFFFFFFu, 0xFFFFFFFEu}) {
            ExifBlock b(big);
            b.u32(offset);
            b.u16(1);
            b.shortEntry(Orientation, 6);
            b.u32(0);
            cases.push_back({"directory at " + std::to_string(offset) + order, b.bytes});
        }
        // Each block holds one entry of 12 bytes, so the directory would run past the end even
        // though its first entry is good.
        for (unsigned count : {2u, 0xFFFFu}) {
            ExifBlock b(big);
            b.u32(8);
            b.u16(count);
            b.shortEntry(Orientation, 6);
            b.u32(0);
            cases.push_back({"more entries than fit: " + std::to_string(count) + order, b.bytes});
        }
        // 0 and 9 are just outside the range of 1 to 8; 0x0600 is a 6 with its bytes swapped,
        // which must not be put right.
        for (unsigned value : {0u, 9u, 0x0600u, 0xFFFFu}) {
            cases.push_back({"orientation " + std::to_string(value) + order, usualBlock(big, value)});
        }
        ExifBlock asLong(big);
        asLong.u32(8);
        asLong.u16(1);
        // In little-endian order a LONG 6 begins with the same two bytes as a SHORT 6, so only a
        // check of the type refuses it.
        asLong.entry(Orientation, 4, 1, 6);  // LONG
        asLong.u32(0);
        cases.push_back({"orientation as a LONG" + order, asLong.bytes});
        for (std::uint32_t count : {0u, 2u}) {
            ExifBlock b(big);
            b.u32(8);
            b.u16(1);
            b.shortEntry(Orientation, 6, count);
            b.u32(0);
            cases.push_back({"orientation with " + std::to_string(count) + " values" + order, b.bytes});
        }
    }
    cases.push_back({"a JPEG prefix alone", {'E', 'x', 'i', 'f', 0, 0}});
    cases.push_back({"a JPEG prefix on nothing TIFF", withJpegPrefix({'P', 'N', 'G', 0, 0, 0, 0, 0, 0, 0})});
    // The byte order mark follows at once, so skipping six bytes here would swallow it.
    cases.push_back({"a prefix without its zeros", {'E', 'x', 'i', 'f', 'M', 'M', 0, 42, 0, 0, 0, 8}});
    for (const Case& c : cases) EXPECT_EQ(orientationOf(c.bytes), 1) << c.name;
    EXPECT_EQ(exifOrientation(nullptr, 0), 1);
}

// Every byte of the block changed to every value never reads past the
// block (the sanitizer build watches) and gives 1..8.
TEST(ExifTest, AnyByteChangedStaysInRange) {
    for (bool big : {false, true}) {
        const Bytes block = usualBlock(big, 5);
        for (std::size_t i = 0; i < block.size(); ++i)
            for (int value = 0; value < 256; ++value) {
                Bytes changed = block;
                changed[i] = static_cast<std::uint8_t>(value);
                // Many changes leave a valid block, some with another orientation, so only the
                // range can be asked for.
                const int orientation = orientationOf(changed);
                EXPECT_GE(orientation, 1);
                EXPECT_LE(orientation, 8);
            }
    }
}
