/*
 * Sends canvas events to the painting tools and checks what comes of them in the picture's cells,
 * the status text, the chosen colours, undo and the number of redraws. Pixel positions become
 * cells of 16 x 16 pixels on a grid of 32 x 24. The pen acts on one click or on moves with a
 * button held, while line and circle need two left clicks: the first sets an anchor, the second
 * draws from it and takes the undo snapshot. Host, display and renderer belong to the same
 * Painting, so a test can follow one event through to what the user would see.
 */
#include <gtest/gtest.h>

#include "Fakes.h"
#include "model/Palette.h"
#include "tools/Circle.h"
#include "tools/Line.h"
#include "tools/ToolTable.h"

#include <algorithm>
#include <functional>

namespace {

class ToolControllerTest : public ::testing::Test {
protected:
    // Must stay above p, which is bound to *owner: members are initialised in the order they are
    // declared.
    std::unique_ptr<Painting> owner = Painting::make();
    Painting& p = *owner;

    int cell(int x, int y) const { return p.picture.cellAt(x, y); }
    // Checks that the attribute bytes still match the cells, which matters after an undo has put
    // old cells back. A failing ASSERT leaves only this helper, and the calling test goes on.
    void expectAttributesFollowCells() const {
        for (std::size_t i = 0; i < zx::CellCount; ++i)
            ASSERT_EQ(p.picture.attributes()[i], palette::attributeOf(p.picture.cells[i])) << i;
    }
};

}  // namespace

TEST_F(ToolControllerTest, StatusTextNamesTheCellAndItsIndex) {
    p.picture.plotCell(6, 2, 12);
    // Division by 16 drops the fraction toward zero: 100 / 16 gives 6 and -40 / 16 gives -2, but
    // -5 gives 0, so a pointer just left of or above the canvas still names cell 0:0. The colour
    // in brackets appears only when the cell is on the grid.
    const struct {
        int x, y;
        const char* text;
    } cases[] = {
        {100, 37, "6:2(12)"}, {530, 40, "33:2"}, {-5, -5, "0:0(0)"}, {-16, 3, "-1:0"}, {511, 383, "31:23(0)"},
        {512, 0, "32:0"},     {0, 384, "0:24"},  {-40, -700, "-2:-43"},
    };
    for (const auto& c : cases) {
        for (auto kind : {CanvasMouseMove, CanvasMouseEnter, CanvasButtonPress, CanvasMouseLeave}) {
            p.event(kind, c.x, c.y);
            EXPECT_EQ(p.host.statusText, c.text) << c.x << "," << c.y << " kind " << kind;
        }
    }
}

TEST_F(ToolControllerTest, PenPaintsOnReleaseAndFramesTheCell) {
    p.tools.setLeftColor(20);
    p.event(CanvasButtonPress, 100, 37, ButtonLeft);
    // The press alone paints nothing; the click event that follows it does.
    EXPECT_EQ(cell(6, 2), 0);
    const int shownBefore = p.display.shown;
    p.event(CanvasLeftClick, 100, 37);
    EXPECT_EQ(cell(6, 2), 20);
    EXPECT_EQ(p.picture.attributes()[zx::cellOffset(6, 2)], 0x56);
    // After painting, the text has no colour in brackets, unlike the text a move gives.
    EXPECT_EQ(p.host.statusText, "6:2");
    EXPECT_GT(p.display.shown, shownBefore);
    // Pixel (96, 32) is the top left corner of cell (6, 2), as 6 * 16 = 96 and 2 * 16 = 32, so it
    // lies on the frame.
    EXPECT_EQ(p.renderer.canvasImage().at(96, 32), White);
    // A pen stroke takes no undo snapshot.
    EXPECT_FALSE(p.picture.undoAvailable);
}

TEST_F(ToolControllerTest, PenRightClickPaintsTheRightColour) {
    p.tools.setLeftColor(3);
    p.tools.setRightColor(40);
    p.rightClick(2, 2);
    EXPECT_EQ(cell(2, 2), 40);
    EXPECT_EQ(p.host.statusText, "2:2");
}

TEST_F(ToolControllerTest, PenDragPaintsWhereMovesLandLeftWinningOverRight) {
    p.tools.setLeftColor(5);
    p.tools.setRightColor(6);
    p.moveTo(1, 1, ButtonLeft);
    p.moveTo(4, 1, ButtonLeft);        // cells 2 and 3 are jumped over
    p.moveTo(5, 5, ButtonRight);
    // With both buttons held the left colour, 5, is painted.
    p.moveTo(6, 6, ButtonLeft | ButtonRight);
    p.moveTo(7, 7);                    // no button held
    EXPECT_EQ(cell(1, 1), 5);
    EXPECT_EQ(cell(2, 1), 0);
    EXPECT_EQ(cell(3, 1), 0);
    EXPECT_EQ(cell(4, 1), 5);
    EXPECT_EQ(cell(5, 5), 6);
    EXPECT_EQ(cell(6, 6), 5);
    EXPECT_EQ(cell(7, 7), 0);
}

TEST_F(ToolControllerTest, PenDragOffTheCanvasNeverWraps) {
    p.tools.setLeftColor(9);
    // 520 / 16 is 32, one past the last column. Stored row by row without a range check, column 32
    // of row 1 would land on column 0 of row 2.
    p.event(CanvasMouseMove, 520, 20, ButtonLeft);   // column 32
    p.event(CanvasMouseMove, 1000, 20, ButtonLeft);
    p.event(CanvasMouseMove, 20, 390, ButtonLeft);   // row 24
    p.event(CanvasMouseMove, -100000, -100000, ButtonLeft);
    p.event(CanvasMouseMove, 100000, 100000, ButtonLeft);
    for (auto c : p.picture.cells) ASSERT_EQ(c, 0);
    // -15 / 16 truncates to 0, so this move does paint.
    p.event(CanvasMouseMove, -15, 20, ButtonLeft);   // still column 0
    EXPECT_EQ(cell(0, 1), 9);
}

TEST_F(ToolControllerTest, PickColourSetsTheColoursWithoutRedrawing) {
    p.picture.plotCell(3, 4, 40);
    p.picture.plotCell(5, 4, 17);
    p.choose(CommandPickColor);
    // Read after the tool is chosen, so that only redraws caused by the two clicks could change
    // it.
    const int shown = p.display.shown;
    p.leftClick(3, 4);
    p.rightClick(5, 4);
    EXPECT_EQ(p.tools.leftColor, 40);
    EXPECT_EQ(p.host.leftShown, 40);
    EXPECT_EQ(p.tools.rightColor, 17);
    EXPECT_EQ(p.host.rightShown, 17);
    EXPECT_EQ(p.display.shown, shown);
}

TEST_F(ToolControllerTest, LineCommitsFromTheAnchorInEitherDirection) {
    for (auto [from, to] : {std::pair{std::pair{0, 0}, std::pair{6, 3}}, {{6, 3}, {0, 0}}}) {
        p.picture.newPicture(0);
        p.choose(CommandLine);
        p.tools.setLeftColor(15);
        p.leftClick(from.first, from.second);
        EXPECT_TRUE(p.tools.hasAnchor());
        p.leftClick(to.first, to.second);
        EXPECT_FALSE(p.tools.hasAnchor());
        EXPECT_TRUE(p.picture.undoAvailable);
        Picture expected;
        // Starts from the anchor, as the controller does, so the two directions may round to
        // different cells and still match.
        lineCells(from.first, from.second, to.first, to.second, [&](int x, int y) { expected.plotCell(x, y, 15); });
        EXPECT_EQ(p.picture.cells, expected.cells);
        EXPECT_EQ(p.picture.screen, expected.screen);
    }
}

// The first click only sets the anchor. The second, on the same cell, draws a line one cell long
// and takes the snapshot.
TEST_F(ToolControllerTest, LineOnOneCellColoursItAndSetsUndo) {
    p.choose(CommandLine);
    p.tools.setLeftColor(2);
    p.leftClick(8, 8);
    EXPECT_FALSE(p.picture.undoAvailable);
    EXPECT_EQ(cell(8, 8), 0);
    p.leftClick(8, 8);
    EXPECT_EQ(cell(8, 8), 2);
    EXPECT_TRUE(p.picture.undoAvailable);
}

// The rubber band shows on the canvas and in the render image, but never
// stays in the picture.
TEST_F(ToolControllerTest, RubberBandIsShownButNotStored) {
    for (int tool : {CommandLine, CommandCircle}) {
        p.choose(tool);
        p.tools.setLeftColor(11);
        p.leftClick(10, 10);
        const Picture before = p.picture;
        p.moveTo(13, 14);
        EXPECT_EQ(p.picture.cells, before.cells);
        EXPECT_EQ(p.picture.screen, before.screen);
        const int shownX = tool == CommandLine ? 13 : 15, shownY = tool == CommandLine ? 14 : 10;  // end cell, or r = 5 right
        EXPECT_EQ(p.renderer.renderImage().at(shownX * 16 + 4, shownY * 16 + 4), White) << tool;
        // A held left button paints only with the pen; here it must leave the cells alone.
        p.moveTo(20, 20, ButtonLeft);
        EXPECT_EQ(p.picture.cells, before.cells);
        p.choose(tool);
    }
}

// The anchor belongs to the tools and not to the picture, so a new picture leaves it set. The line
// then covers rows 5 to 9 of column 0 in colour 4, over a ground of 30.
TEST_F(ToolControllerTest, AnchorSurvivesNewAndTheLineIsDrawnOnTheNewPicture) {
    p.choose(CommandLine);
    p.tools.setLeftColor(4);
    p.leftClick(0, 5);
    p.picture.newPicture(30);
    p.leftClick(0, 9);
    for (int y = 0; y < zx::Rows; ++y)
        EXPECT_EQ(cell(0, y), y >= 5 && y <= 9 ? 4 : 30) << y;
    EXPECT_EQ(cell(1, 7), 30);
}

// The snapshot is taken when the line is committed, and newPicture neither replaces nor drops it.
// Undo therefore skips back over both, to the picture holding just the 7 at (9, 9). It works once:
// the second restoreUndo returns false.
TEST_F(ToolControllerTest, UndoAfterNewBringsBackTheCellsFromBeforeTheLastLine) {
    p.choose(CommandLine);
    p.tools.setLeftColor(4);
    p.picture.plotCell(9, 9, 7);
    const Picture::CellArray beforeLine = p.picture.cells;
    p.leftClick(1, 1);
    p.leftClick(5, 1);
    p.tools.setLeftColor(12);
    p.picture.newPicture(12);
    ASSERT_TRUE(p.picture.restoreUndo());
    EXPECT_EQ(p.picture.cells, beforeLine);
    expectAttributesFollowCells();
    EXPECT_FALSE(p.picture.restoreUndo());
}

// Unlike a line on one cell, a circle of radius 0 colours nothing, yet the second click still uses
// up the anchor and makes undo available.
TEST_F(ToolControllerTest, CircleOfRadiusZeroStillTakesASnapshot) {
    p.choose(CommandCircle);
    p.tools.setLeftColor(8);
    p.leftClick(10, 10);
    p.leftClick(10, 10);
    EXPECT_TRUE(p.picture.undoAvailable);
    EXPECT_FALSE(p.tools.hasAnchor());
    for (auto c : p.picture.cells) ASSERT_EQ(c, 0);
}

// The second click is 3 across and 4 down from the anchor, so the radius is sqrt(9 + 16) = 5. Only
// the ring is drawn, and the centre keeps its 0.
TEST_F(ToolControllerTest, CircleCommitsTheRingAroundTheAnchor) {
    p.choose(CommandCircle);
    p.tools.setLeftColor(8);
    p.leftClick(10, 10);
    p.leftClick(13, 14);
    Picture expected;
    circleCells(10, 10, 5, [&](int x, int y) { expected.plotCell(x, y, 8); });
    EXPECT_EQ(p.picture.cells, expected.cells);
    EXPECT_EQ(cell(10, 10), 0);
}

TEST_F(ToolControllerTest, ChoosingAToolForgetsTheAnchor) {
    for (int next : {CommandLine, CommandCircle, CommandPen}) {
        p.choose(CommandLine);
        p.leftClick(2, 2);
        p.choose(next);
        EXPECT_FALSE(p.tools.hasAnchor());
    }
    p.choose(CommandLine);
    p.leftClick(2, 2);
    // Choosing the tool already in use drops the anchor too.
    p.choose(CommandLine);
    p.leftClick(6, 6);  // a new anchor, nothing drawn
    EXPECT_TRUE(p.tools.hasAnchor());
    EXPECT_FALSE(p.picture.undoAvailable);
    for (auto c : p.picture.cells) ASSERT_EQ(c, 0);
}

TEST_F(ToolControllerTest, RightClickWithLineFillOrCircleChangesOnlyTheStatus) {
    for (int tool : {CommandLine, CommandFill, CommandCircle}) {
        p.choose(tool);
        p.tools.setLeftColor(3);
        // Fill is left out because a left click would recolour the picture at once instead of
        // setting an anchor.
        if (tool != CommandFill) p.leftClick(1, 1);
        const Picture before = p.picture;
        p.rightClick(4, 4);
        EXPECT_EQ(p.picture.cells, before.cells);
        // A right click does not cancel a line or circle already begun.
        EXPECT_EQ(p.tools.hasAnchor(), tool != CommandFill);
        EXPECT_EQ(p.host.statusText, "4:4(0)");
    }
}

TEST_F(ToolControllerTest, FillRefusesTheColourAlreadyThere) {
    p.choose(CommandFill);
    // A blank picture holds colour 0, so filling with 0 has nothing to change: the user gets a
    // message, with no snapshot and no redraw.
    p.tools.setLeftColor(0);
    const int shown = p.display.shown;
    p.leftClick(3, 3);
    ASSERT_EQ(p.host.messages.size(), 1u);
    EXPECT_EQ(p.host.messages[0].first, "Fill");
    EXPECT_EQ(p.host.messages[0].second, "try another color");
    EXPECT_FALSE(p.picture.undoAvailable);
    EXPECT_EQ(p.display.shown, shown);
}

TEST_F(ToolControllerTest, FillRecoloursTheRegionAndCanBeUndone) {
    p.picture.plotCell(5, 0, 2);
    for (int y = 0; y < zx::Rows; ++y) p.picture.plotCell(5, y, 2);  // a wall down column 5
    p.choose(CommandFill);
    p.tools.setLeftColor(14);
    // The wall reaches from top to bottom, so the fill gets to (4, 23) in the far corner of its
    // side but not to (6, 0) beyond it.
    p.leftClick(0, 0);
    EXPECT_EQ(cell(4, 23), 14);
    EXPECT_EQ(cell(6, 0), 0);
    EXPECT_TRUE(p.picture.undoAvailable);
    ASSERT_TRUE(p.picture.restoreUndo());
    EXPECT_EQ(cell(4, 23), 0);
    expectAttributesFollowCells();
}

TEST_F(ToolControllerTest, ClicksOffTheGridAreIgnored) {
    for (int tool : {CommandPen, CommandPickColor, CommandLine, CommandFill, CommandCircle}) {
        p.choose(tool);
        p.tools.setLeftColor(7);
        p.event(CanvasLeftClick, 600, 10);
        // -30 / 16 is -1, which is off the grid; an x from -15 to -1 would count as column 0.
        p.event(CanvasRightClick, -30, 10);
        EXPECT_FALSE(p.tools.hasAnchor());
        EXPECT_EQ(p.tools.leftColor, 7);
        for (auto c : p.picture.cells) ASSERT_EQ(c, 0);
    }
}

// Every visible change redraws once; the render's hover frame is never in it.
TEST_F(ToolControllerTest, OneRedrawPerMoveAndClick) {
    for (int tool : {CommandPen, CommandPickColor, CommandLine, CommandFill, CommandCircle}) {
        p.choose(tool);
        const int before = p.display.shown;
        p.moveTo(3, 3);
        EXPECT_EQ(p.display.shown, before + 1) << tool;
    }
    p.choose(CommandLine);
    p.leftClick(1, 1);
    const int before = p.display.shown;
    p.leftClick(2, 2);
    EXPECT_EQ(p.display.shown, before + 1);
}

// Every row of the tool table reaches the controller as what its kind does:
// two left clicks, on cell (3, 3) and then on (5, 3), with colour 20.
TEST_F(ToolControllerTest, EveryToolOfTheTableDoesWhatItsKindDoes) {
    // Indexed by a tool's kind, so the order must follow the values of the kinds: pen, pick, line,
    // fill, circle. Pick replaces the 20 with 0 because both clicked cells are blank. Fill covers
    // all 32 * 24 = 768 cells on its first click. The circle has radius 2 around (3, 3), so it
    // passes through (5, 3) and (3, 5).
    const std::function<bool(const Painting&)> effects[] = {
        [](const Painting& q) { return q.picture.cellAt(3, 3) == 20 && q.picture.cellAt(5, 3) == 20 && q.picture.cellAt(4, 3) == 0; },
        [](const Painting& q) { return q.tools.leftColor == 0 && q.host.leftShown == 0 && q.picture.cellAt(3, 3) == 0; },
        [](const Painting& q) { return q.picture.cellAt(4, 3) == 20 && q.picture.cellAt(5, 3) == 20 && q.picture.cellAt(3, 4) == 0; },
        [](const Painting& q) { return std::count(q.picture.cells.begin(), q.picture.cells.end(), 20) == 768; },
        [](const Painting& q) { return q.picture.cellAt(5, 3) == 20 && q.picture.cellAt(3, 5) == 20 && q.picture.cellAt(3, 3) == 0; },
    };
    for (const ToolRow& tool : ToolRows) {
        // A new Painting for every tool, since cells, colours and anchor would otherwise carry
        // over into the next check.
        auto fresh = Painting::make();
        fresh->choose(tool.id);
        fresh->tools.setLeftColor(20);
        fresh->leftClick(3, 3);
        fresh->leftClick(5, 3);
        EXPECT_TRUE(effects[tool.kind](*fresh)) << tool.menuText;
    }
}
