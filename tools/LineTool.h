#pragma once

#include <cstdint>
#include <cstdlib>

#include "tools/RubberBandTool.h"

// Bresenham's line from (x0, y0) to (x1, y1), both ends included, one error
// term for all octants. Cells off the grid are visited like any other; the
// plot callback decides what to store. The path depends on the direction.
template <typename Plot>
void lineCells(int fromX, int fromY, int toX, int toY, Plot&& plot) {
    // 16-bit arithmetic, as the cells of any mouse position fit easily.
    std::int16_t x0 = static_cast<std::int16_t>(fromX), y0 = static_cast<std::int16_t>(fromY);
    const std::int16_t x1 = static_cast<std::int16_t>(toX), y1 = static_cast<std::int16_t>(toY);
    const std::int16_t dx = static_cast<std::int16_t>(std::abs(x1 - x0));
    const std::int16_t dy = static_cast<std::int16_t>(std::abs(y1 - y0));
    const std::int16_t sx = x0 < x1 ? 1 : (x0 > x1 ? -1 : 0);
    const std::int16_t sy = y0 < y1 ? 1 : (y0 > y1 ? -1 : 0);
    std::int16_t err = static_cast<std::int16_t>(dx - dy);
    for (;;) {
        plot(int{x0}, int{y0});
        if (x0 == x1 && y0 == y1) return;
        const std::int16_t e2 = static_cast<std::int16_t>(2 * err);
        if (e2 > -dy) { err = static_cast<std::int16_t>(err - dy); x0 = static_cast<std::int16_t>(x0 + sx); }
        if (e2 < dx) { err = static_cast<std::int16_t>(err + dx); y0 = static_cast<std::int16_t>(y0 + sy); }
    }
}

// A line from the first click to the second, always drawn from the anchor:
// the same two clicks in the other order may take other cells.
class LineTool final : public RubberBandTool {
protected:
    void draw(ToolContext& c, int x, int y) const override {
        lineCells(c.state.anchorX, c.state.anchorY, x, y, c.plotLeftColor());
    }
};

inline constexpr LineTool lineTool;
