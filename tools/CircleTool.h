#pragma once

#include <cmath>

#include "tools/RubberBandTool.h"

// The outline of a circle of cells around (cx, cy). The error term starts at
// 0 rather than 2 - 2r, which gives diamonds up to r = 4 and a single pointed
// cell at each compass point beyond. Each pass plots one cell per quarter:
// right going down, below going left, left going up, above going right.
template <typename Plot>
void circleCells(int cx, int cy, int r, Plot&& plot) {
    int x = -r, y = 0, err = 0;
    while (x < 0) {
        plot(cx - x, cy + y);
        plot(cx - y, cy - x);
        plot(cx + x, cy - y);
        plot(cx + y, cy + x);
        const int t = err;
        if (t <= y) { ++y; err += 2 * y + 1; }
        if (t > x || err > y) { ++x; err += 2 * x + 1; }
    }
}

// The whole part of the distance between two cells.
inline int circleRadius(int ax, int ay, int bx, int by) {
    const double dx = ax - bx, dy = ay - by;
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

// A circle round the first click through the second. Two clicks on one cell
// give radius 0: nothing is drawn, yet undo becomes available all the same.
class CircleTool final : public RubberBandTool {
protected:
    void draw(ToolContext& c, int x, int y) const override {
        const int ax = c.state.anchorX, ay = c.state.anchorY;
        circleCells(ax, ay, circleRadius(ax, ay, x, y), c.plotLeftColor());
    }
};

inline constexpr CircleTool circleTool;
