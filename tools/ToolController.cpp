#include "tools/ToolController.h"

#include "tools/CellText.h"
#include "view/CellPixels.h"

namespace {

// The renderer frames the cell of the event being handled, and cell (0, 0)
// for every redraw outside a canvas event.
class EventPosition {
public:
    EventPosition(Renderer& renderer, const CanvasEvent& event) : renderer_(renderer) {
        renderer_.setEventPosition(event.mouseX, event.mouseY);
    }
    ~EventPosition() { renderer_.setEventPosition(0, 0); }
    EventPosition(const EventPosition&) = delete;
    EventPosition& operator=(const EventPosition&) = delete;

private:
    Renderer& renderer_;
};

}  // namespace

ToolController::ToolController(Picture& picture, ToolState& tools, Renderer& renderer, ToolHost& host)
    : context_{picture, tools, renderer, host} {}

// A click is only reported over the canvas; one off the grid is ignored.
void ToolController::handleCanvasEvent(const CanvasEvent& event) {
    const EventPosition position(context_.renderer, event);
    const int x = cellOfPixel(event.mouseX), y = cellOfPixel(event.mouseY);
    const bool onGrid = zx::insideGrid(x, y);
    CellText text;
    context_.host.setStatusText(onGrid ? text.format(x, y, context_.picture.cellAt(x, y)) : text.format(x, y));
    const Tool& tool = *context_.state.tool;
    if (event.kind == CanvasMouseMove)
        tool.move(context_, x, y, event.buttons);
    else if (event.kind == CanvasLeftClick && onGrid)
        tool.leftClick(context_, x, y);
    else if (event.kind == CanvasRightClick && onGrid)
        tool.rightClick(context_, x, y);
}
