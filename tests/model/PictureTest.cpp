/*
 * Checks that a picture's two forms, a palette index per cell and the screen bytes (6144 of
 * bitmap, then 768 attributes), stay in step through plotting, filling and undo. Undo holds one
 * snapshot of the cells, used up by restoring it, and works the attributes out again from the
 * indices. The preview pair instead brings back the screen bytes as they were.
 */
#include <gtest/gtest.h>

#include "model/Palette.h"
#include "model/Picture.h"

namespace {

// 0x55 on even rows and 0xAA on odd ones set 32 of a cell's 64 pixels, so ink and paper show in
// equal parts.
void expectCheckerboard(const Picture& p) {
    for (int y = 0; y < zx::PixelRows; ++y)
        for (int x = 0; x < zx::Columns; ++x)
            ASSERT_EQ(p.screen[zx::screenOffset(y, x)], (y & 1) ? 0xAA : 0x55) << y << "," << x;
}

void expectAttributesFollowCells(const Picture& p) {
    for (std::size_t i = 0; i < zx::CellCount; ++i)
        ASSERT_EQ(p.attributes()[i], palette::attributeOf(p.cells[i])) << i;
}

}  // namespace

TEST(Picture, StartsBlackOnTheCheckerboard) {
    const Picture p;
    expectCheckerboard(p);
    for (std::size_t i = 0; i < zx::CellCount; ++i) ASSERT_EQ(p.cells[i], 0);
    expectAttributesFollowCells(p);
    EXPECT_FALSE(p.undoAvailable);
    // Plain offsets check the layout without screenOffset: byte 256 starts pixel row 1, while byte
    // 32 starts row 8, which is even again.
    EXPECT_EQ(p.screen[0], 0x55);
    EXPECT_EQ(p.screen[256], 0xAA);
    EXPECT_EQ(p.screen[32], 0x55);
}

TEST(Picture, PlotCellIgnoresCellsOffTheGrid) {
    Picture p;
    const Picture before = p;
    // A check of the flat index alone would let some of these through: (32, 0) would land on cell
    // 32 and (-1, 5) on cell 159.
    for (auto [x, y] : {std::pair{32, 0}, {-1, 5}, {0, 24}, {-1, -1}, {1000, 1000}}) p.plotCell(x, y, 11);
    EXPECT_EQ(p.cells, before.cells);
    EXPECT_EQ(p.screen, before.screen);
}

TEST(Picture, PlotCellWritesBothForms) {
    Picture p;
    // The last cell, 23 * 32 + 31 = 767, has its attribute in the last screen byte, 6144 + 767 =
    // 6911.
    p.plotCell(31, 23, 20);
    EXPECT_EQ(p.cells[767], 20);
    EXPECT_EQ(p.screen[6911], 0x56);
    p.plotCell(3, 2, 1);
    EXPECT_EQ(p.cells[67], 1);
    EXPECT_EQ(p.screen[6144 + 67], 64);
}

TEST(Picture, NewPictureFillsCellsAndAttributesButNotTheBitmap) {
    Picture p;
    p.newPicture(11);
    for (std::size_t i = 0; i < zx::CellCount; ++i) {
        ASSERT_EQ(p.cells[i], 11);
        ASSERT_EQ(p.attributes()[i], 127);
    }
    expectCheckerboard(p);
}

TEST(Picture, RestoreUndoOnlyOncePerSnapshot) {
    Picture p;
    EXPECT_FALSE(p.restoreUndo());
    p.takeUndoSnapshot();
    EXPECT_TRUE(p.undoAvailable);
    p.plotCell(1, 1, 5);
    EXPECT_TRUE(p.restoreUndo());
    EXPECT_FALSE(p.undoAvailable);
    EXPECT_EQ(p.cellAt(1, 1), 0);
    p.plotCell(2, 2, 5);
    // With the snapshot used up, a second undo must leave later drawing alone.
    EXPECT_FALSE(p.restoreUndo());
    EXPECT_EQ(p.cellAt(2, 2), 5);
}

// An undo after New brings back the cells from before the last commit, with
// attributes that match them.
TEST(Picture, UndoAfterNewPictureRestoresTheSnapshot) {
    Picture p;
    p.plotCell(4, 4, 30);
    p.takeUndoSnapshot();
    p.newPicture(12);
    ASSERT_TRUE(p.restoreUndo());
    EXPECT_EQ(p.cellAt(4, 4), 30);
    EXPECT_EQ(p.cellAt(0, 0), 0);
    expectAttributesFollowCells(p);
}

// Index 72 is the last slot (attribute 0); an index above it has no slot,
// so undo leaves whatever attribute byte the cell holds.
TEST(Picture, UndoLeavesTheAttributeOfAnIndexWithoutASlot) {
    struct Case { std::uint8_t restored; std::uint8_t attributeBefore; std::uint8_t attributeAfter; };
    const Case cases[] = {
        {71, 0x3B, palette::attributeOf(71)},
        {72, 0x3B, 0},
        {73, 0x3B, 0x3B},
        {200, 0xC7, 0xC7},
        {255, 0x12, 0x12},
    };
    for (const Case& c : cases) {
        Picture p;
        p.cells[100] = c.restored;
        p.takeUndoSnapshot();
        p.plotCell(4, 3, 9);  // cell 100
        // Set after the snapshot, so a byte that survives was left alone by undo, not brought back
        // by it.
        p.attributes()[100] = c.attributeBefore;
        ASSERT_TRUE(p.restoreUndo());
        EXPECT_EQ(p.cells[100], c.restored);
        EXPECT_EQ(p.attributes()[100], c.attributeAfter) << int(c.restored);
        EXPECT_EQ(p.attributes()[99], palette::attributeOf(0));
    }
}

TEST(Picture, PreviewRoundTripLeavesThePictureAsItWas) {
    Picture p;
    p.plotCell(7, 7, 44);
    p.attributes()[9] = 0xC7;  // an attribute off the palette, as an attribute file may leave
    const Picture before = p;
    p.savePreview();
    for (int i = 0; i < 32; ++i) p.plotCell(i, i % 24, 60);
    p.newPicture(3);
    // Working attributes out from the cells would not do here: cell 9 holds index 0, which would
    // turn its 0xC7 into 0.
    p.restorePreview();
    EXPECT_EQ(p.cells, before.cells);
    EXPECT_EQ(p.screen, before.screen);
}
