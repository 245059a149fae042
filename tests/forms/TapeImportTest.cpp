// Screens from tapes: the first code block of attributes or a screen on a
// tape's blocks, and a .tzx's first screen as a .tap gives it.
#include <gtest/gtest.h>

#include <algorithm>

#include "forms/TapeImport.h"
#include "forms/Tzx.h"
#include "model/Picture.h"
#include "support/BlankImage.h"
#include "support/ScreenImportFixture.h"
#include "support/TapeBytes.h"
#include "tape/PictureTape.h"

// A .tzx gives its first screen as a .tap does; without one, or cut, it is refused.
TEST_F(SnapshotImportTest, TzxTapesGiveTheirScreen) {
    Picture picture;
    const Bytes screen = knownScreen(8);
    std::copy(screen.begin() + 6144, screen.end(), picture.attributes());
    ASSERT_TRUE(saveTzxFile({picture, blankImage()}, dir.file("pic.tzx")));
    expectCells("pic.tzx", screen);
    const Bytes tzx = readBytes(dir.file("pic.tzx"));
    writeBytes(dir.file("cut.tzx"), Bytes(tzx.begin(), tzx.end() - 300));
    expectRefused("cut.tzx", "damaged file:");
    Bytes bad = tzx;
    bad[bad.size() - 1] ^= 0x01;  // the screen block's check byte
    writeBytes(dir.file("bad.tzx"), bad);
    expectRefused("bad.tzx", "damaged file:");
    // The loader's blocks alone: the label and the program, no screen.
    ASSERT_TRUE(writeTzxFile({pictureTape(picture)[0], pictureTape(picture)[1]}, dir.file("program.tzx"), {}));
    expectRefused("program.tzx", "no screen in file:");
}

TEST(TapeReader, FindsTheFirstCodeBlockOfAttributesOrScreen) {
    const Bytes attrs = attributeRamp(zx::CellCount), screen = attributeRamp(zx::ScreenSize);
    const Bytes program = concat({tapeBlock(0x00, headerPayload(0, 3, 10)), tapeBlock(0xFF, {1, 2, 3})});
    const Bytes otherCode = concat({tapeBlock(0x00, headerPayload(3, 4, 32768)), tapeBlock(0xFF, {1, 2, 3, 4})});
    const Bytes attrCode = concat({tapeBlock(0x00, headerPayload(3, 768, 22528)), tapeBlock(0xFF, attrs)});
    const Bytes screenCode = concat({tapeBlock(0x00, headerPayload(3, 6912, 16384)), tapeBlock(0xFF, screen)});
    Bytes zeroAttrs = concat({tapeBlock(0x00, headerPayload(3, 768, 22528)), tapeBlock(0xFF, Bytes(768, 0x38))});
    // A headerless data block of the right size is not a CODE block.
    const Bytes headerless = tapeBlock(0xFF, Bytes(768, 0x07));

    struct Case {
        const char* name;
        Bytes tape;
        TapeResult result;
        std::uint8_t firstAttribute;
    };
    Bytes badChecksum = attrCode;
    badChecksum.back() ^= 1;
    const Case cases[] = {
        {"program then attributes", concat({program, attrCode}), TapeFound, palette::attributeOf(0)},
        {"a SCREEN$", concat({otherCode, screenCode}), TapeFound, palette::attributeOf(0)},
        {"the first of two", concat({zeroAttrs, attrCode}), TapeFound, 0x38},
        {"headerless data skipped", concat({headerless, screenCode}), TapeFound, palette::attributeOf(0)},
        {"no picture", concat({program, otherCode, headerless}), TapeNoPicture, 0},
        {"empty", {}, TapeNoPicture, 0},
        {"bad checksum", concat({program, badChecksum}), TapeBadChecksum, 0},
        {"truncated block", Bytes(attrCode.begin(), attrCode.end() - 10), TapeTruncated, 0},
        {"one stray byte", concat({attrCode, {0x13}}), TapeTruncated, 0},
        {"block too short", concat({attrCode, {0x01, 0x00, 0xFF}}), TapeTruncated, 0},
    };
    for (const Case& c : cases) {
        const TapeAttributes got = attributesOfTape(c.tape, TapeFormTap);
        EXPECT_EQ(got.result, c.result) << c.name;
        if (c.result == TapeFound) {
            EXPECT_EQ(got.attributes[0], c.firstAttribute) << c.name;
        }
    }
}
