/*
 * Checks line drawing at two levels. lineCells hands its cells to a callback in order from start
 * to end, on the grid or not, and plotCell drops those outside. The line tool works in two clicks:
 * the first sets the anchor and changes no cell, the second takes the undo snapshot and draws from
 * the anchor. The anchor lives in the tools and the snapshot in the picture, and both outlast
 * newPicture.
 */
#include <set>
#include <utility>
#include <vector>

#include "support/ToolFixture.h"

using Cells = std::vector<std::pair<int, int>>;

namespace {

Cells traceLine(int x0, int y0, int x1, int y1) {
    Cells cells;
    lineCells(x0, y0, x1, y1, [&](int x, int y) { cells.emplace_back(x, y); });
    return cells;
}

struct LineCase {
    int x0, y0, x1, y1;
    Cells cells;
};

}  // namespace

// The longer axis moves one cell per step and the other follows the exact line to the nearest
// cell. A tie stays on the start's side: from (0, 0) to (6, 3), x = 5 lies at 2.5 and gives 2, but
// from (6, 3) back it gives 3. A line and its reverse can therefore differ, and the order of the
// end points matters.
TEST(Line, WorkedExamplesInPlotOrder) {
    const LineCase cases[] = {
        {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        {5, 2, 0, 0, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {0, 0, 6, 3, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}}},
        {6, 3, 0, 0, {{6, 3}, {5, 3}, {4, 2}, {3, 2}, {2, 1}, {1, 1}, {0, 0}}},
        {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
        {4, 1, 0, 0, {{4, 1}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
        {0, 0, 5, 5, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
        {0, 0, 3, -2, {{0, 0}, {1, -1}, {2, -1}, {3, -2}}},
        {3, 0, 0, 0, {{3, 0}, {2, 0}, {1, 0}, {0, 0}}},
        {2, 2, 2, 2, {{2, 2}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(traceLine(c.x0, c.y0, c.x1, c.y1), c.cells) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
}

// max(dx, dy) + 1 cells, each touching the one before, ending at the end cell.
TEST(Line, EveryDirectionIsConnectedAndReachesItsEnd) {
    for (int x1 = -40; x1 <= 40; x1 += 3)
        for (int y1 = -30; y1 <= 30; y1 += 2) {
            const Cells cells = traceLine(0, 0, x1, y1);
            // One cell per step of the longer axis plus the start: (-40, -30) takes 41.
            ASSERT_EQ(cells.size(), static_cast<std::size_t>(std::max(std::abs(x1), std::abs(y1)) + 1));
            ASSERT_EQ(cells.back(), std::make_pair(x1, y1));
            for (std::size_t i = 1; i < cells.size(); ++i) {
                ASSERT_LE(std::abs(cells[i].first - cells[i - 1].first), 1);
                ASSERT_LE(std::abs(cells[i].second - cells[i - 1].second), 1);
            }
        }
}

// Cells are dropped one by one, so a line may start outside and still enter, as from (-3, -3). The
// line along row -1 crosses every column but must store nothing: for (50, -1) an offset of -32 +
// 50 = 18 would look valid, so column and row need their own checks.
TEST(Line, OnlyTheCellsInsideTheGridAreStored) {
    struct Case {
        int x0, y0, x1, y1;
        Cells changed;
    } cases[] = {
        {30, 5, 40, 5, {{30, 5}, {31, 5}}},
        {-3, -3, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {-10, -1, 50, -1, {}},
        {40, 30, 60, 2, {}},
    };
    for (const auto& c : cases) {
        Picture p;
        lineCells(c.x0, c.y0, c.x1, c.y1, [&](int x, int y) { p.plotCell(x, y, 5); });
        std::set<std::pair<int, int>> changed;
        for (int y = 0; y < zx::Rows; ++y)
            for (int x = 0; x < zx::Columns; ++x)
                if (p.cellAt(x, y) == 5) changed.emplace(x, y);
        EXPECT_EQ(changed, std::set(c.changed.begin(), c.changed.end())) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
    }
}

namespace {

using LineToolTest = ToolTest;

}  // namespace

TEST_F(LineToolTest, CommitsFromTheAnchorInEitherDirection) {
    // These end points contain ties, so the two directions give different cells. A tool that drew
    // from the click back to the anchor would fail here.
    for (auto [from, to] : {std::pair{std::pair{0, 0}, std::pair{6, 3}}, {{6, 3}, {0, 0}}}) {
        p.picture.newPicture(0);
        p.choose(lineTool);
        p.tools.setLeftColor(15);
        p.leftClick(from.first, from.second);
        EXPECT_TRUE(p.tools.hasAnchor());
        p.leftClick(to.first, to.second);
        EXPECT_FALSE(p.tools.hasAnchor());
        EXPECT_TRUE(p.picture.undoAvailable);
        Picture expected;
        lineCells(from.first, from.second, to.first, to.second, [&](int x, int y) { expected.plotCell(x, y, 15); });
        EXPECT_EQ(p.picture.cells, expected.cells);
        EXPECT_EQ(p.picture.screen, expected.screen);
    }
}

// Start and end in one cell still make a line of one cell, where a circle of radius 0 plots none.
// Until the second click there is nothing to undo.
TEST_F(LineToolTest, OnOneCellColoursItAndSetsUndo) {
    p.choose(lineTool);
    p.tools.setLeftColor(2);
    p.leftClick(8, 8);
    EXPECT_FALSE(p.picture.undoAvailable);
    EXPECT_EQ(cell(8, 8), 0);
    p.leftClick(8, 8);
    EXPECT_EQ(cell(8, 8), 2);
    EXPECT_TRUE(p.picture.undoAvailable);
}

TEST_F(LineToolTest, AnchorSurvivesNewAndTheLineIsDrawnOnTheNewPicture) {
    p.choose(lineTool);
    p.tools.setLeftColor(4);
    p.leftClick(0, 5);
    p.picture.newPicture(30);
    p.leftClick(0, 9);
    for (int y = 0; y < zx::Rows; ++y)
        EXPECT_EQ(cell(0, y), y >= 5 && y <= 9 ? 4 : 30) << y;
    EXPECT_EQ(cell(1, 7), 30);
}

TEST_F(LineToolTest, UndoAfterNewBringsBackTheCellsFromBeforeTheLastLine) {
    p.choose(lineTool);
    p.tools.setLeftColor(4);
    p.picture.plotCell(9, 9, 7);
    // Taken before the anchor click, which changes no cell, so it equals the snapshot that the
    // second click takes.
    const Picture::CellArray beforeLine = p.picture.cells;
    p.leftClick(1, 1);
    p.leftClick(5, 1);
    p.tools.setLeftColor(12);
    // newPicture takes no snapshot and leaves the pending one alone, so the undo goes back past it
    // to before the line. There is one level only: the second restoreUndo returns false.
    p.picture.newPicture(12);
    ASSERT_TRUE(p.picture.restoreUndo());
    EXPECT_EQ(p.picture.cells, beforeLine);
    expectAttributesFollowCells();
    EXPECT_FALSE(p.picture.restoreUndo());
}

// Towards a cell off the canvas, as far as the line lies on the grid.
TEST_F(LineToolTest, ToACellOffTheGridStoresOnlyItsCellsOnIt) {
    p.choose(lineTool);
    p.tools.setLeftColor(6);
    p.leftClick(30, 5);
    // Cells are 16 pixels wide, so this is the middle of cell (40, 5). A move with the button held
    // only previews the line: the cells stay 0, while the rendered image shows colour 6 at (31,
    // 5), the last column of the grid.
    p.event(CanvasMouseMove, 40 * 16 + 8, 5 * 16 + 8, ButtonLeft);
    for (auto c : p.picture.cells) ASSERT_EQ(c, 0);
    EXPECT_EQ(p.renderer.renderImage().at(31 * 16 + 4, 5 * 16 + 4), pixelOf(palette::displayColor(6)));
}
