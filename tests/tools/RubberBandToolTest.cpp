#include "support/ToolFixture.h"

namespace {

using RubberBandTest = ToolTest;

}  // namespace

// The rubber band of a line or circle shows on the canvas and in the render
// image, but never stays in the picture.
TEST_F(RubberBandTest, IsShownButNotStored) {
    const struct {
        const Tool* tool;
        int shownX, shownY;  // a cell the figure to (13, 14) takes: the end cell, or r = 5 right
    } cases[] = {{&lineTool, 13, 14}, {&circleTool, 15, 10}};
    for (const auto& c : cases) {
        p.choose(*c.tool);
        p.tools.setLeftColor(11);
        p.leftClick(10, 10);
        const Picture before = p.picture;
        p.moveTo(13, 14);
        EXPECT_EQ(p.picture.cells, before.cells);
        EXPECT_EQ(p.picture.screen, before.screen);
        EXPECT_EQ(p.renderer.renderImage().at(c.shownX * 16 + 4, c.shownY * 16 + 4), White) << c.shownX;
        p.moveTo(20, 20, ButtonLeft);
        EXPECT_EQ(p.picture.cells, before.cells);
        EXPECT_FALSE(p.picture.undoAvailable);
        p.choose(*c.tool);
    }
}

// Without an anchor a move redraws (the hover frame follows) and draws nothing.
TEST_F(RubberBandTest, MoveWithoutAnAnchorOnlyRedraws) {
    for (const Tool* tool : std::initializer_list<const Tool*>{&lineTool, &circleTool}) {
        p.choose(*tool);
        p.tools.setLeftColor(11);
        const int shown = p.display.shown;
        p.moveTo(4, 4);
        EXPECT_EQ(p.display.shown, shown + 1);
        EXPECT_EQ(p.renderer.renderImage().at(4 * 16 + 4, 4 * 16 + 4), Black);
    }
}
