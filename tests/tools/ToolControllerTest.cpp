/*
 * Drives the tools through the controller with events in canvas pixels and checks what comes out
 * as status text, colours, cells, anchor and redraws. A position becomes a cell by division by 16,
 * rounded toward zero, and clicks count only on the grid. Choosing a tool drops the anchor, so a
 * test that needs one chooses first and clicks afterwards. The last test replays the same steps
 * directly on each tool and expects the same state.
 */
#include "support/ToolFixture.h"

namespace {

using ToolControllerTest = ToolTest;

}  // namespace

TEST_F(ToolControllerTest, StatusTextNamesTheCellAndItsIndex) {
    p.picture.plotCell(6, 2, 12);
    // Division rounds toward zero: -5 still gives cell 0, -16 gives -1, and -700 / 16 = -43.75
    // gives -43. Off the grid, as at column 33 for x = 530, there is no cell to read, so the text
    // has no index.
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

TEST_F(ToolControllerTest, ChoosingAToolForgetsTheAnchor) {
    for (const ToolRow& next : ToolRows) {
        p.choose(lineTool);
        p.leftClick(2, 2);
        p.choose(*next.tool);
        EXPECT_FALSE(p.tools.hasAnchor());
    }
    p.choose(lineTool);
    p.leftClick(2, 2);
    // Choosing the tool already in use must drop the anchor too. Had (2, 2) survived, the next
    // click would draw a line to (6, 6) and make undo available.
    p.choose(lineTool);
    p.leftClick(6, 6);  // a new anchor, nothing drawn
    EXPECT_TRUE(p.tools.hasAnchor());
    EXPECT_FALSE(p.picture.undoAvailable);
    for (auto c : p.picture.cells) ASSERT_EQ(c, 0);
}

TEST_F(ToolControllerTest, RightClickWithLineFillOrCircleChangesOnlyTheStatus) {
    for (const Tool* tool : std::initializer_list<const Tool*>{&lineTool, &fillTool, &circleTool}) {
        p.choose(*tool);
        p.tools.setLeftColor(3);
        // A left click would make the fill tool paint at once. For the line and the circle it sets
        // the anchor, which the right click must then leave in place.
        if (tool != &fillTool) p.leftClick(1, 1);
        const Picture before = p.picture;
        p.rightClick(4, 4);
        EXPECT_EQ(p.picture.cells, before.cells);
        EXPECT_EQ(p.tools.hasAnchor(), tool != &fillTool);
        EXPECT_EQ(p.host.statusText, "4:4(0)");
    }
}

TEST_F(ToolControllerTest, ClicksOffTheGridAreIgnored) {
    for (const ToolRow& row : ToolRows) {
        p.choose(*row.tool);
        p.tools.setLeftColor(7);
        // x = 600 is column 37, past the last column 31. In the next click -30 gives column -1,
        // whereas -15 to -1 would still round to column 0.
        p.event(CanvasLeftClick, 600, 10);
        p.event(CanvasRightClick, -30, 10);
        EXPECT_FALSE(p.tools.hasAnchor());
        EXPECT_EQ(p.tools.leftColor, 7);
        for (auto c : p.picture.cells) ASSERT_EQ(c, 0);
    }
}

// Every visible change redraws once; the render's hover frame is never in it.
TEST_F(ToolControllerTest, OneRedrawPerMoveAndClick) {
    for (const ToolRow& row : ToolRows) {
        p.choose(*row.tool);
        const int before = p.display.shown;
        p.moveTo(3, 3);
        EXPECT_EQ(p.display.shown, before + 1) << row.menuText;
    }
    p.choose(lineTool);
    p.leftClick(1, 1);
    const int before = p.display.shown;
    p.leftClick(2, 2);
    EXPECT_EQ(p.display.shown, before + 1);
}


// The controller hands every row's tool the events as cells, clicks only on
// the grid: driven through it, each tool leaves what the same calls made on
// the tool itself leave.
TEST_F(ToolControllerTest, EveryRowsToolGetsTheEventsAsCells) {
    for (const ToolRow& row : ToolRows) {
        auto viaController = Painting::make(), direct = Painting::make();
        for (Painting* q : {viaController.get(), direct.get()}) {
            // An index unlike its surroundings and both chosen colours, so that a right click at
            // (9, 9) with the pick tool visibly changes the right colour to 33.
            q->picture.plotCell(9, 9, 33);
            q->choose(*row.tool);
            q->tools.setLeftColor(20);
            q->tools.setRightColor(21);
        }
        ToolContext context{direct->picture, direct->tools, direct->renderer, direct->host};
        const Tool& tool = *row.tool;
        viaController->leftClick(3, 3);
        tool.leftClick(context, 3, 3);
        // Pixel 95 is the last column of cell 5, as 95 / 16 rounds down to 5. The move at -15
        // below must likewise arrive as column 0.
        viaController->event(CanvasMouseMove, 5 * 16 + 15, 3 * 16, ButtonRight);
        tool.move(context, 5, 3, ButtonRight);
        viaController->rightClick(9, 9);
        tool.rightClick(context, 9, 9);
        viaController->event(CanvasMouseMove, -15, 7 * 16 + 2, ButtonLeft);
        tool.move(context, 0, 7, ButtonLeft);
        viaController->event(CanvasLeftClick, 5 * 16, 4 * 16 + 1);
        tool.leftClick(context, 5, 4);
        viaController->event(CanvasLeftClick, 600, 10);  // off the grid: not handed on
        EXPECT_EQ(viaController->picture.cells, direct->picture.cells) << row.menuText;
        EXPECT_EQ(viaController->picture.screen, direct->picture.screen) << row.menuText;
        EXPECT_EQ(viaController->picture.undoAvailable, direct->picture.undoAvailable) << row.menuText;
        EXPECT_EQ(viaController->tools.leftColor, direct->tools.leftColor) << row.menuText;
        EXPECT_EQ(viaController->tools.rightColor, direct->tools.rightColor) << row.menuText;
        EXPECT_EQ(viaController->tools.hasAnchor(), direct->tools.hasAnchor()) << row.menuText;
        // The fill tool makes this differ from zero: its first click turns the region to 20, so
        // its click on (5, 4) finds that colour already there and is refused with a message.
        EXPECT_EQ(viaController->host.messages, direct->host.messages) << row.menuText;
    }
}
