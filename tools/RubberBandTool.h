#pragma once

#include "tools/Tool.h"

// A figure drawn from an anchor cell in the left colour. The first left click
// sets the anchor; each move then shows the figure to the cell under the
// mouse on the canvas, taking it out of the picture again; the second left
// click draws it for good, undoably, and forgets the anchor. Right clicks do
// nothing, so a pending anchor stays.
class RubberBandTool : public Tool {
public:
    void move(ToolContext& c, int x, int y, int) const final {
        if (!c.state.hasAnchor()) return c.renderer.updateView();
        c.picture.savePreview();
        draw(c, x, y);
        c.renderer.updateView();
        c.picture.restorePreview();
    }
    void leftClick(ToolContext& c, int x, int y) const final {
        if (!c.state.hasAnchor()) return c.state.setAnchor(x, y);  // nothing is drawn yet
        c.picture.takeUndoSnapshot();
        draw(c, x, y);
        c.state.clearAnchor();
        c.renderer.updateView();
    }

protected:
    ~RubberBandTool() = default;
    // Plots the figure from the anchor (c.state.anchorX, anchorY) to (x, y)
    // with c.plotLeftColor(), which skips the cells off the grid.
    virtual void draw(ToolContext& c, int x, int y) const = 0;
};
