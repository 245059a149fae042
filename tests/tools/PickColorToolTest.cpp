/*
 * Checks that the pick tool copies a cell's index into the left or right colour and the host's
 * display of it, leaving picture, undo and redraw count alone.
 */
#include "support/ToolFixture.h"

namespace {

using PickColorTest = ToolTest;

}  // namespace

TEST_F(PickColorTest, SetsTheColoursWithoutRedrawing) {
    p.picture.plotCell(3, 4, 40);
    p.picture.plotCell(5, 4, 17);
    p.choose(pickColorTool);
    const Picture before = p.picture;
    const int shown = p.display.shown;
    p.leftClick(3, 4);
    p.rightClick(5, 4);
    EXPECT_EQ(p.tools.leftColor, 40);
    EXPECT_EQ(p.host.leftShown, 40);
    EXPECT_EQ(p.tools.rightColor, 17);
    EXPECT_EQ(p.host.rightShown, 17);
    EXPECT_EQ(p.display.shown, shown);
    EXPECT_EQ(p.picture.cells, before.cells);
    EXPECT_EQ(p.picture.screen, before.screen);
    EXPECT_FALSE(p.picture.undoAvailable);
}

// A move only moves the hover frame.
TEST_F(PickColorTest, MovesRedrawWithButtonsHeld) {
    p.choose(pickColorTool);
    p.tools.setLeftColor(12);
    const int shown = p.display.shown;
    p.moveTo(6, 6, ButtonLeft);
    // The one extra redraw carries the hover frame: pixel (96, 99) lies on the left edge of cell
    // (6, 6), which covers 96 to 111 both ways.
    EXPECT_EQ(p.display.shown, shown + 1);
    EXPECT_EQ(p.renderer.canvasImage().at(16 * 6, 16 * 6 + 3), White);
    for (auto c : p.picture.cells) ASSERT_EQ(c, 0);
}
