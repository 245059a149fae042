/*
 * Checks the flood fill alone and behind its tool. floodFillCells takes the start cell, the index
 * to replace and the new index, and spreads to the four side neighbours. The tool takes the index
 * under the click as the one to replace; if that is already the chosen colour it shows a message
 * instead, otherwise it takes a snapshot and fills.
 */
#include "support/ToolFixture.h"

namespace {

// Builds a picture from rows of digits (index = digit), the rest index 0.
Picture pictureOf(std::initializer_list<const char*> rows) {
    Picture p;
    int y = 0;
    for (const char* row : rows) {
        // One character is one cell, so only indices 0 to 9 can be written this way. The index 0
        // around the drawing is part of the picture and joins any region of 0 at its edge.
        for (int x = 0; row[x]; ++x) p.plotCell(x, y, row[x] - '0');
        ++y;
    }
    return p;
}

int countOf(const Picture& p, int index) {
    int n = 0;
    for (auto c : p.cells) n += c == index;
    return n;
}

}  // namespace

TEST(FloodFill, UniformPictureFromEitherCornerFillsAll) {
    for (auto [x, y] : {std::pair{0, 0}, {31, 23}, {15, 11}}) {
        Picture p;
        floodFillCells(p, x, y, 0, 7);
        EXPECT_EQ(countOf(p, 7), 768);
        EXPECT_EQ(p.attributes()[767], 0x4E);
    }
}

// Cell (4, 4) has an even sum and so index 0. Its four side neighbours hold 1, while its diagonal
// ones hold 0 and must stay.
TEST(FloodFill, CheckerboardFillsOnlyTheStartCell) {
    Picture p;
    for (int y = 0; y < zx::Rows; ++y)
        for (int x = 0; x < zx::Columns; ++x) p.plotCell(x, y, (x + y) & 1);
    floodFillCells(p, 4, 4, 0, 9);
    EXPECT_EQ(countOf(p, 9), 1);
    EXPECT_EQ(p.cellAt(4, 4), 9);
}

TEST(FloodFill, StopsAtABorderOfOtherIndices) {
    Picture p = pictureOf({
        "00100",
        "00100",
        "11100",
        "00000",
    });
    floodFillCells(p, 0, 0, 0, 5);
    EXPECT_EQ(countOf(p, 5), 4);  // the 2 x 2 corner only
    EXPECT_EQ(p.cellAt(3, 0), 0);
    EXPECT_EQ(p.cellAt(0, 3), 0);
}

TEST(FloodFill, DiagonalNeighboursDoNotJoin) {
    Picture p = pictureOf({
        "21",
        "12",
    });
    floodFillCells(p, 0, 0, 2, 6);
    EXPECT_EQ(p.cellAt(0, 0), 6);
    EXPECT_EQ(p.cellAt(1, 1), 2);
}

TEST(FloodFill, IsolatedStartCellChangesAlone) {
    Picture p = pictureOf({
        "010",
        "121",
        "010",
    });
    floodFillCells(p, 1, 1, 2, 3);
    EXPECT_EQ(countOf(p, 3), 1);
    EXPECT_EQ(p.cellAt(1, 1), 3);
}

// A one-cell-wide snake through the whole grid: the longest chain there is.
TEST(FloodFill, SerpentineRegionOfMaximalDepth) {
    Picture p;
    p.newPicture(1);
    for (int y = 0; y < zx::Rows; y += 2)
        for (int x = 0; x < zx::Columns; ++x) p.plotCell(x, y, 0);
    // The odd rows are walls of index 1 with one opening, at column 31 in row 1, column 0 in row
    // 3, and so on in turn. The path thus runs each even row from end to end: 12 * 32 cells plus
    // 12 openings, 396 in all. A fill that recursed per cell would nest that deep.
    for (int y = 1; y < zx::Rows; y += 2) p.plotCell((y / 2) % 2 ? 0 : 31, y, 0);
    const int region = countOf(p, 0);
    floodFillCells(p, 0, 0, 0, 4);
    EXPECT_EQ(countOf(p, 4), region);
    EXPECT_EQ(countOf(p, 0), 0);
}

// With old and new index equal, a filled cell still looks unfilled, so a fill without a check for
// this could go round for ever. The call has to return.
TEST(FloodFill, SameColourAsTargetChangesNothing) {
    Picture p;
    floodFillCells(p, 3, 3, 0, 0);
    EXPECT_EQ(countOf(p, 0), 768);
}

namespace {

using FillToolTest = ToolTest;

}  // namespace

TEST_F(FillToolTest, RefusesTheColourAlreadyThere) {
    p.choose(fillTool);
    p.tools.setLeftColor(0);
    // Read after the tool and colour are set, so that only the click can change it.
    const int shown = p.display.shown;
    p.leftClick(3, 3);
    ASSERT_EQ(p.host.messages.size(), 1u);
    EXPECT_EQ(p.host.messages[0].first, "Fill");
    EXPECT_EQ(p.host.messages[0].second, "try another color");
    EXPECT_FALSE(p.picture.undoAvailable);
    EXPECT_EQ(p.display.shown, shown);
}

// A refusal after a fill leaves the pending undo as it was.
TEST_F(FillToolTest, RefusalKeepsTheUndoOfTheFillBefore) {
    // The first click turns the whole grid to 9. Had the refused click taken a snapshot, the undo
    // would bring back 9 instead of 0.
    p.choose(fillTool);
    p.tools.setLeftColor(9);
    p.leftClick(0, 0);
    p.leftClick(1, 1);  // already 9
    ASSERT_TRUE(p.picture.restoreUndo());
    EXPECT_EQ(cell(1, 1), 0);
}

TEST_F(FillToolTest, RecoloursTheRegionAndCanBeUndone) {
    // The wall leaves columns 0 to 4 as the region, with (4, 23) its far corner and (6, 0) just
    // beyond.
    for (int y = 0; y < zx::Rows; ++y) p.picture.plotCell(5, y, 2);  // a wall down column 5
    p.choose(fillTool);
    p.tools.setLeftColor(14);
    p.leftClick(0, 0);
    EXPECT_EQ(cell(4, 23), 14);
    EXPECT_EQ(cell(6, 0), 0);
    EXPECT_TRUE(p.picture.undoAvailable);
    expectAttributesFollowCells();
    ASSERT_TRUE(p.picture.restoreUndo());
    EXPECT_EQ(cell(4, 23), 0);
    expectAttributesFollowCells();
}
