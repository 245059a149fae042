#pragma once

#include <array>
#include <cstdint>

#include "tools/Tool.h"

// Recolours with `color` the cells holding `target` that join (x, y) through
// their sides. Does nothing when color equals target or (x, y) is off the grid.
inline void floodFillCells(Picture& picture, int x, int y, int target, int color) {
    if (color == target || !zx::insideGrid(x, y)) return;
    // A cell is recoloured as it is pushed, so it is never pushed twice and
    // the stack never holds more than the 768 cells of the grid.
    std::array<std::uint16_t, zx::CellCount> stack;
    std::size_t depth = 0;
    auto visit = [&](int cx, int cy) {
        picture.plotCell(cx, cy, color);
        stack[depth++] = static_cast<std::uint16_t>(zx::cellOffset(cx, cy));
    };
    visit(x, y);
    while (depth > 0) {
        const int cell = stack[--depth];
        const int cx = cell % zx::Columns, cy = cell / zx::Columns;
        if (cy > 0 && picture.cellAt(cx, cy - 1) == target) visit(cx, cy - 1);
        if (cy < zx::Rows - 1 && picture.cellAt(cx, cy + 1) == target) visit(cx, cy + 1);
        if (cx > 0 && picture.cellAt(cx - 1, cy) == target) visit(cx - 1, cy);
        if (cx < zx::Columns - 1 && picture.cellAt(cx + 1, cy) == target) visit(cx + 1, cy);
    }
}

// Fills the region of the clicked cell's index with the left colour,
// undoably; on a cell already of that colour it refuses with a message and
// changes nothing.
class FillTool final : public Tool {
public:
    void leftClick(ToolContext& c, int x, int y) const override {
        const int target = c.picture.cellAt(x, y);
        if (target == c.state.leftColor) return c.host.showMessage("Fill", "try another color");
        c.picture.takeUndoSnapshot();
        floodFillCells(c.picture, x, y, target, c.state.leftColor);
        c.renderer.updateView();
    }
};

inline constexpr FillTool fillTool;
