// The attribute file (.atr): palette bytes into cells, other bytes kept.
#include <gtest/gtest.h>

#include "forms/Atr.h"
#include "forms/Mrv.h"
#include "model/Palette.h"
#include "support/PictureFilesFixture.h"

TEST_F(PictureFilesTest, AttributeFileOfPaletteBytesSetsEveryCell) {
    Bytes bytes(768);
    // 11 and 72 share no factor, so the indices run 0, 11, ..., 66, 5 and take all 72 values
    // before repeating.
    for (int k = 0; k < 768; ++k) bytes[k] = palette::attributeOf((k * 11) % 72);
    writeBytes(dir.file("a.atr"), bytes);
    // Loads return a failure, so false means success; saves return true on success.
    ASSERT_FALSE(loadAttributeFile(picture, dir.file("a.atr")));
    for (int k = 0; k < 768; ++k) ASSERT_EQ(picture.cells[k], (k * 11) % 72);
    ASSERT_TRUE(saveIndexedFile(source, dir.file("b.mrv")));
    Picture again;
    ASSERT_FALSE(loadIndexedFile(again, dir.file("b.mrv")));
    EXPECT_EQ(again.cells, picture.cells);
    EXPECT_EQ(again.screen, picture.screen);
}

// Bytes off the palette stay in the attributes and leave the cells alone.
TEST_F(PictureFilesTest, AttributeFileRoundTripsWhateverItsBytes) {
    paintSomething();
    // Copied before the load, which overwrites the cells whose bytes are on the palette.
    const Picture::CellArray cellsBefore = picture.cells;
    Bytes bytes(768);
    // Counts down from 255 to 0 three times over the 768 cells, so each byte value occurs, on the
    // palette or off.
    for (int k = 0; k < 768; ++k) bytes[k] = static_cast<std::uint8_t>(255 - k % 256);
    writeBytes(dir.file("any.atr"), bytes);
    ASSERT_FALSE(loadAttributeFile(picture, dir.file("any.atr")));
    ASSERT_TRUE(saveAttributeFile(source, dir.file("again.atr")));
    EXPECT_EQ(readBytes(dir.file("again.atr")), bytes);
    for (int k = 0; k < 768; ++k) {
        // An empty index marks a byte off the palette; that cell must still hold its painted
        // value.
        const auto index = palette::indexOfAttribute(bytes[k]);
        ASSERT_EQ(picture.cells[k], index ? *index : cellsBefore[k]) << k;
    }
}

TEST_F(PictureFilesTest, FlashAttributesLoadIntoTheScreenOnly) {
    paintSomething();
    const Picture::CellArray cellsBefore = picture.cells;
    // 0xC7 has bit 7, the flash bit, set.
    writeBytes(dir.file("flash.atr"), Bytes(768, 0xC7));
    ASSERT_FALSE(loadAttributeFile(picture, dir.file("flash.atr")));
    EXPECT_EQ(picture.cells, cellsBefore);
    ASSERT_TRUE(saveAttributeFile(source, dir.file("flash2.atr")));
    // The cells never took these bytes, so a save that rebuilt attributes from cells would fail
    // here.
    EXPECT_EQ(readBytes(dir.file("flash2.atr")), Bytes(768, 0xC7));
}
