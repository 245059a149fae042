#pragma once

#include "tools/CanvasEvent.h"
#include "tools/CellText.h"
#include "tools/Tool.h"

// Paints the cell under the mouse: a click with the colour of its button, a
// drag where its moves land (cells jumped over stay as they were), with the
// left colour while both buttons are held. The pen takes no undo snapshot.
class PenTool final : public Tool {
public:
    void move(ToolContext& c, int x, int y, int buttons) const override {
        if (buttons & ButtonLeft)
            c.picture.plotCell(x, y, c.state.leftColor);
        else if (buttons & ButtonRight)
            c.picture.plotCell(x, y, c.state.rightColor);
        c.renderer.updateView();
    }
    void leftClick(ToolContext& c, int x, int y) const override { click(c, x, y, c.state.leftColor); }
    void rightClick(ToolContext& c, int x, int y) const override { click(c, x, y, c.state.rightColor); }

private:
    // The frame lies exactly on the hover frame just drawn; the status text
    // drops the index until the next canvas event.
    static void click(ToolContext& c, int x, int y, int color) {
        c.picture.plotCell(x, y, color);
        c.renderer.updateView();
        c.renderer.frameCellOnCanvas(x, y);
        CellText text;
        c.host.setStatusText(text.format(x, y));
    }
};

inline constexpr PenTool penTool;
