/*
 * Checks circle drawing at two levels. First circleCells and circleRadius run alone, with a
 * callback that records each cell in plot order, clipping left to the receiver. Then the circle
 * tool is driven by clicks: the first sets the anchor, the second turns its distance into a
 * radius, takes the undo snapshot and plots the ring. The expected pictures there come from
 * circleCells itself, so its shape must be pinned by the tests before.
 */
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/ToolFixture.h"

using Cells = std::vector<std::pair<int, int>>;

namespace {

Cells traceCircle(int cx, int cy, int r) {
    Cells cells;
    circleCells(cx, cy, r, [&](int x, int y) { cells.emplace_back(x, y); });
    return cells;
}

// Draws the ring of radius r round the middle of a (2r+1)-square, rows top first.
std::vector<std::string> ringPicture(int r) {
    // With the centre at (r, r) the ring spans 0 to 2r, so it just fits the square. The '+' goes
    // in first, so a ring that hit its own centre would overwrite it and show.
    std::vector<std::string> rows(2 * r + 1, std::string(2 * r + 1, '.'));
    rows[r][r] = '+';
    for (auto [x, y] : traceCircle(r, r, r)) rows[y][x] = 'X';
    return rows;
}

}  // namespace

TEST(Circle, RadiusTwoPlotOrder) {
    // The cells come in mirrored groups of four: offset (2, 0) gives right, below, left and above,
    // then (1, 1) gives the four diagonals, once each.
    const Cells expected = {{12, 10}, {10, 12}, {8, 10}, {10, 8}, {11, 11}, {9, 11}, {9, 9}, {11, 9}};
    EXPECT_EQ(traceCircle(10, 10, 2), expected);
}

TEST(Circle, Shapes) {
    const std::pair<int, std::vector<std::string>> shapes[] = {
        {1, {".X.", "X+X", ".X."}},
        {2, {"..X..", ".X.X.", "X.+.X", ".X.X.", "..X.."}},
        {3, {"...X...", "..X.X..", ".X...X.", "X..+..X", ".X...X.", "..X.X..", "...X..."}},
        {5, {".....X.....", "...XX.XX...", "..X.....X..", ".X.......X.", ".X.......X.", "X....+....X",
             ".X.......X.", ".X.......X.", "..X.....X..", "...XX.XX...", ".....X....."}},
        {8, {"........X........", "......XX.XX......", "....XX.....XX....", "...X.........X...",
             "..X...........X..", "..X...........X..", ".X.............X.", ".X.............X.",
             "X.......+.......X", ".X.............X.", ".X.............X.", "..X...........X..",
             "..X...........X..", "...X.........X...", "....XX.....XX....", "......XX.XX......",
             "........X........"}},
    };
    for (const auto& [r, rows] : shapes) EXPECT_EQ(ringPicture(r), rows) << "r = " << r;
}

// A closed ring: no cell twice, never the centre, each cell touching two others.
TEST(Circle, CellCountsAndRingProperties) {
    const std::size_t counts[] = {4, 8, 12, 16, 24, 28, 36, 40, 44, 52};
    for (int r = 1; r <= 10; ++r) {
        const Cells cells = traceCircle(0, 0, r);
        EXPECT_EQ(cells.size(), counts[r - 1]) << r;
        const std::set<std::pair<int, int>> ring(cells.begin(), cells.end());
        // The set drops repeats, so equal sizes mean that no cell was plotted twice, not even
        // where two mirrored arcs meet.
        EXPECT_EQ(ring.size(), cells.size()) << r;
        EXPECT_FALSE(ring.count({0, 0})) << r;
        for (auto [x, y] : ring) {
            // Diagonal neighbours count as touching. One neighbour would mean a gap in the ring,
            // three a thick corner.
            int touching = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) touching += (dx || dy) && ring.count({x + dx, y + dy});
            EXPECT_EQ(touching, 2) << "r = " << r << " at " << x << "," << y;
        }
    }
}

TEST(Circle, NoRadiusPlotsNothing) {
    EXPECT_TRUE(traceCircle(5, 5, 0).empty());
    EXPECT_TRUE(traceCircle(5, 5, -3).empty());
}

// Of the twelve cells round (1, 1) six lie inside. One outside is (-2, 1), whose offset 1 * 32 - 2
// = 30 would land in row 0 at column 30 if only the offset were checked. The scan of the whole
// grid would find such a stray.
TEST(Circle, RingPastTheEdgeStoresOnlyItsCellsInsideTheGrid) {
    Picture p;
    circleCells(1, 1, 3, [&](int x, int y) { p.plotCell(x, y, 9); });
    std::set<std::pair<int, int>> expected;
    for (auto [x, y] : traceCircle(1, 1, 3))
        if (zx::insideGrid(x, y)) expected.emplace(x, y);
    std::set<std::pair<int, int>> changed;
    for (int y = 0; y < zx::Rows; ++y)
        for (int x = 0; x < zx::Columns; ++x)
            if (p.cellAt(x, y) == 9) changed.emplace(x, y);
    EXPECT_EQ(changed, expected);
    EXPECT_FALSE(expected.empty());
}

TEST(Circle, RadiusIsTheWholePartOfTheDistance) {
    // Distances are cut, not rounded: (12, 11) is sqrt(5) = 2.24 away and gives 2. Offsets may be
    // negative, and the cell may lie off the grid, as (-21, 10) does with 31.
    const std::pair<std::pair<int, int>, int> cases[] = {
        {{13, 14}, 5}, {{11, 11}, 1}, {{12, 11}, 2}, {{10, 15}, 5}, {{10, 10}, 0}, {{7, 6}, 5}, {{-21, 10}, 31},
    };
    for (const auto& [cell, r] : cases)
        EXPECT_EQ(circleRadius(10, 10, cell.first, cell.second), r) << cell.first << "," << cell.second;
}

namespace {

using CircleToolTest = ToolTest;

}  // namespace

// The second click on the anchor gives radius 0, which plots no cell, yet it counts as a commit:
// the anchor is dropped and an undo is pending.
TEST_F(CircleToolTest, OfRadiusZeroStillTakesASnapshot) {
    p.choose(circleTool);
    p.tools.setLeftColor(8);
    p.leftClick(10, 10);
    p.leftClick(10, 10);
    EXPECT_TRUE(p.picture.undoAvailable);
    EXPECT_FALSE(p.tools.hasAnchor());
    for (auto c : p.picture.cells) ASSERT_EQ(c, 0);
}

TEST_F(CircleToolTest, CommitsTheRingAroundTheAnchor) {
    p.choose(circleTool);
    p.tools.setLeftColor(8);
    p.leftClick(10, 10);
    p.leftClick(13, 14);
    // Offsets 3 and 4 give radius 5.
    Picture expected;
    circleCells(10, 10, 5, [&](int x, int y) { expected.plotCell(x, y, 8); });
    EXPECT_EQ(p.picture.cells, expected.cells);
    EXPECT_EQ(p.picture.screen, expected.screen);
    EXPECT_EQ(cell(10, 10), 0);
    ASSERT_TRUE(p.picture.restoreUndo());
    for (auto c : p.picture.cells) ASSERT_EQ(c, 0);
}
