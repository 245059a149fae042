#pragma once

#include "tools/Tool.h"

// Takes the clicked cell's index as the left colour (left button) or the
// right colour (right button), and shows it in the status bar. It changes
// neither the picture nor the canvas.
class PickColorTool final : public Tool {
public:
    void leftClick(ToolContext& c, int x, int y) const override {
        c.state.setLeftColor(c.picture.cellAt(x, y));
        c.host.showLeftColor(c.state.leftColor);
    }
    void rightClick(ToolContext& c, int x, int y) const override {
        c.state.setRightColor(c.picture.cellAt(x, y));
        c.host.showRightColor(c.state.rightColor);
    }
};

inline constexpr PickColorTool pickColorTool;
