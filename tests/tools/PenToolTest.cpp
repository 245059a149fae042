/*
 * Drives the pen through canvas events in pixels, 16 to a cell, and looks at what each leaves in
 * the cells, the attributes, the status text and the image. The pen paints single cells at once,
 * on a click or on a move with a button held, and takes no undo snapshot.
 */
#include "support/ToolFixture.h"

namespace {

using PenTest = ToolTest;

}  // namespace

TEST_F(PenTest, IsTheToolAtStartUp) { EXPECT_EQ(ToolState().tool, &penTool); }

TEST_F(PenTest, PaintsOnReleaseAndFramesTheCell) {
    p.tools.setLeftColor(20);
    // 100 / 16 = 6 and 37 / 16 = 2. The press alone leaves the cell as it was; the click event
    // that follows paints it.
    p.event(CanvasButtonPress, 100, 37, ButtonLeft);
    EXPECT_EQ(cell(6, 2), 0);
    const int shownBefore = p.display.shown;
    p.event(CanvasLeftClick, 100, 37);
    EXPECT_EQ(cell(6, 2), 20);
    EXPECT_EQ(p.picture.attributes()[zx::cellOffset(6, 2)], 0x56);
    EXPECT_EQ(p.host.statusText, "6:2");
    EXPECT_GT(p.display.shown, shownBefore);
    // (96, 32) is the top left pixel of cell (6, 2), part of its white frame.
    EXPECT_EQ(p.renderer.canvasImage().at(96, 32), White);
    EXPECT_FALSE(p.picture.undoAvailable);
}

TEST_F(PenTest, RightClickPaintsTheRightColour) {
    p.tools.setLeftColor(3);
    p.tools.setRightColor(40);
    p.rightClick(2, 2);
    EXPECT_EQ(cell(2, 2), 40);
    EXPECT_EQ(p.picture.attributes()[zx::cellOffset(2, 2)], palette::attributeOf(40));
    EXPECT_EQ(p.host.statusText, "2:2");
}

TEST_F(PenTest, DragPaintsWhereMovesLandLeftWinningOverRight) {
    p.tools.setLeftColor(5);
    p.tools.setRightColor(6);
    p.moveTo(1, 1, ButtonLeft);
    // Each move paints just the cell it lands on, and no line joins it to the last one.
    p.moveTo(4, 1, ButtonLeft);        // cells 2 and 3 are jumped over
    p.moveTo(5, 5, ButtonRight);
    p.moveTo(6, 6, ButtonLeft | ButtonRight);
    p.moveTo(7, 7);                    // no button held
    EXPECT_EQ(cell(1, 1), 5);
    EXPECT_EQ(cell(2, 1), 0);
    EXPECT_EQ(cell(3, 1), 0);
    EXPECT_EQ(cell(4, 1), 5);
    EXPECT_EQ(cell(5, 5), 6);
    EXPECT_EQ(cell(6, 6), 5);
    EXPECT_EQ(cell(7, 7), 0);
    expectAttributesFollowCells();
}

TEST_F(PenTest, DragOffTheCanvasNeverWraps) {
    p.tools.setLeftColor(9);
    // 520 / 16 = 32 is one column too far. Taken as a plain offset, column 32 of row 1 would be
    // column 0 of row 2.
    p.event(CanvasMouseMove, 520, 20, ButtonLeft);   // column 32
    p.event(CanvasMouseMove, 1000, 20, ButtonLeft);
    p.event(CanvasMouseMove, 20, 390, ButtonLeft);   // row 24
    p.event(CanvasMouseMove, -100000, -100000, ButtonLeft);
    p.event(CanvasMouseMove, 100000, 100000, ButtonLeft);
    for (auto c : p.picture.cells) ASSERT_EQ(c, 0);
    // Integer division rounds towards zero, so -15 / 16 is 0 and the cell is painted.
    p.event(CanvasMouseMove, -15, 20, ButtonLeft);   // still column 0
    EXPECT_EQ(cell(0, 1), 9);
}

// Pen strokes are not undone: an undo after them brings back the cells from
// before the last line, circle or fill, and takes the strokes with it.
TEST_F(PenTest, StrokesTakeNoSnapshot) {
    p.tools.setLeftColor(7);
    p.leftClick(1, 1);
    p.moveTo(2, 2, ButtonLeft);
    EXPECT_FALSE(p.picture.undoAvailable);
    p.choose(fillTool);
    // The snapshot is taken here, with the stroke at (1, 1) in it; the one at (4, 4) comes later
    // and is lost.
    p.leftClick(10, 10);
    p.choose(penTool);
    p.tools.setLeftColor(30);
    p.leftClick(4, 4);
    ASSERT_TRUE(p.picture.restoreUndo());
    EXPECT_EQ(cell(1, 1), 7);
    EXPECT_EQ(cell(4, 4), 0);
}
