#pragma once

class Tool;

// What the user has chosen for drawing: the tool, the two colours, and the
// anchor cell of a pending line or circle (-1, -1 when there is none).
struct ToolState {
    ToolState();  // the pen, both colours 0, no anchor

    const Tool* tool;
    int leftColor = 0;
    int rightColor = 0;
    int anchorX = -1;
    int anchorY = -1;

    bool hasAnchor() const { return anchorX != -1 && anchorY != -1; }
    void setLeftColor(int index) { leftColor = index; }
    void setRightColor(int index) { rightColor = index; }
    void setAnchor(int x, int y) { anchorX = x; anchorY = y; }
    void clearAnchor() { setAnchor(-1, -1); }
    // Choosing a tool, even the current one, forgets a pending anchor.
    void selectTool(const Tool& chosen) { tool = &chosen; clearAnchor(); }
};
