/*
 * Checks which cells a line visits, and which of them a picture keeps. lineCells passes each cell
 * to a callback: the first two tests collect them in a vector, where order and repeats count, and
 * the last plots them and reads the grid back. Exact lists pin the rounding, while a sweep of end
 * points checks length and connection.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "model/Picture.h"
#include "tools/Line.h"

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

TEST(Line, WorkedExamplesInPlotOrder) {
    // An exact half stays on the start's side, so a line and its reverse can differ: at x 1, 0,0
    // to 6,3 is at height 0.5 and takes row 0, but from 6,3 it takes row 1.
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
            // At least 1, so back() below has a cell to read.
            ASSERT_EQ(cells.size(), static_cast<std::size_t>(std::max(std::abs(x1), std::abs(y1)) + 1));
            ASSERT_EQ(cells.back(), std::make_pair(x1, y1));
            for (std::size_t i = 1; i < cells.size(); ++i) {
                ASSERT_LE(std::abs(cells[i].first - cells[i - 1].first), 1);
                ASSERT_LE(std::abs(cells[i].second - cells[i - 1].second), 1);
            }
        }
}

TEST(Line, OnlyTheCellsInsideTheGridAreStored) {
    struct Case {
        int x0, y0, x1, y1;
        // Cells off the grid are dropped one by one: -3,-3 to 3,3 visits seven, loses the first
        // three and stores four.
        Cells changed;
    } cases[] = {
        {30, 5, 40, 5, {{30, 5}, {31, 5}}},
        {-3, -3, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {-10, -1, 50, -1, {}},
        {40, 30, 60, 2, {}},
    };
    for (const auto& c : cases) {
        // New for each case, as the scan counts every 5 it finds.
        Picture p;
        lineCells(c.x0, c.y0, c.x1, c.y1, [&](int x, int y) { p.plotCell(x, y, 5); });
        std::set<std::pair<int, int>> changed;
        for (int y = 0; y < zx::Rows; ++y)
            for (int x = 0; x < zx::Columns; ++x)
                if (p.cellAt(x, y) == 5) changed.emplace(x, y);
        // Compared as sets because the scan goes row by row, not in plot order.
        EXPECT_EQ(changed, std::set(c.changed.begin(), c.changed.end())) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
    }
}
