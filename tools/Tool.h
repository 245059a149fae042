#pragma once

#include "model/Picture.h"
#include "tools/ToolHost.h"
#include "tools/ToolState.h"
#include "view/Renderer.h"

// What a tool works on while it handles one canvas event.
struct ToolContext {
    Picture& picture;
    ToolState& state;
    Renderer& renderer;  // every visible change ends with its updateView
    ToolHost& host;

    // Lines, circles and fills store the left colour, through plotCell.
    auto plotLeftColor() {
        return [this](int x, int y) { picture.plotCell(x, y, state.leftColor); };
    }
};

// One drawing tool: what it does with the canvas events the controller hands
// on, given the cell under the mouse. A move may lie off the grid while a
// drag holds the mouse; a click always lies on it. A tool is a constant with
// no state of its own (the anchor of a pending figure is in ToolState), and
// one row of tools/ToolTable.h.
class Tool {
public:
    // By default a move redraws, which moves the hover frame.
    virtual void move(ToolContext& context, int, int, int /*buttons*/) const { context.renderer.updateView(); }
    virtual void leftClick(ToolContext&, int, int) const {}
    virtual void rightClick(ToolContext&, int, int) const {}

protected:
    ~Tool() = default;
};
