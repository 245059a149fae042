#include "tools/ToolController.h"

#include "model/Palette.h"
#include "model/Picture.h"
#include "tools/CellText.h"
#include "tools/Circle.h"
#include "tools/FloodFill.h"
#include "tools/Line.h"
#include "tools/ToolHost.h"
#include "tools/ToolState.h"
#include "tools/ToolTable.h"
#include "view/CellPixels.h"
#include "view/Renderer.h"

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
    : picture_(picture), tools_(tools), renderer_(renderer), host_(host) {}

void ToolController::handleCanvasEvent(const CanvasEvent& event) {
    const EventPosition position(renderer_, event);
    const int x = cellOfPixel(event.mouseX), y = cellOfPixel(event.mouseY);
    CellText text;
    host_.setStatusText(zx::insideGrid(x, y) ? text.format(x, y, picture_.cellAt(x, y)) : text.format(x, y));
    switch (event.kind) {
    case CanvasMouseMove: moveStep(x, y, event.buttons); break;
    case CanvasLeftClick: leftClickStep(x, y); break;
    case CanvasRightClick: rightClickStep(x, y); break;
    default: break;
    }
}

// Lines, circles and fills store the left colour through plotCell.
auto ToolController::plotLeft() {
    return [this](int px, int py) { picture_.plotCell(px, py, tools_.leftColor); };
}

// What the chosen tool does, from the tool table; -1 for a number that
// names no tool.
int ToolController::toolKind() const {
    const ToolRow* row = findTool(tools_.tool);
    return row ? row->kind : -1;
}

void ToolController::moveStep(int x, int y, int buttons) {
    const auto plot = plotLeft();
    switch (toolKind()) {
    case ToolPen:
        if (buttons & ButtonLeft)
            paintWithPen(x, y, tools_.leftColor);
        else if (buttons & ButtonRight)
            paintWithPen(x, y, tools_.rightColor);
        renderer_.updateView();
        break;
    case ToolLine:
    case ToolCircle:
        if (!tools_.hasAnchor()) {
            renderer_.updateView();
            break;
        }
        // The rubber band: drawn, shown, and taken out of the picture again.
        picture_.savePreview();
        if (toolKind() == ToolLine)
            lineCells(tools_.anchorX, tools_.anchorY, x, y, plot);
        else
            circleCells(tools_.anchorX, tools_.anchorY, circleRadius(tools_.anchorX, tools_.anchorY, x, y), plot);
        renderer_.updateView();
        picture_.restorePreview();
        break;
    default:
        renderer_.updateView();  // moves the hover frame
        break;
    }
}

// A click is only reported over the canvas; one off the grid is ignored.
void ToolController::leftClickStep(int x, int y) {
    if (!zx::insideGrid(x, y)) return;
    switch (toolKind()) {
    case ToolPen: penClick(x, y, tools_.leftColor); break;
    case ToolPickColor:
        tools_.setLeftColor(picture_.cellAt(x, y));
        host_.showLeftColor(tools_.leftColor);
        break;
    case ToolLine:
    case ToolCircle:
        if (!tools_.hasAnchor())
            tools_.setAnchor(x, y);  // the first click: nothing is drawn yet
        else if (toolKind() == ToolLine)
            commitLine(x, y);
        else
            commitCircle(x, y);
        break;
    case ToolFill: fill(x, y); break;
    default: break;
    }
}

void ToolController::rightClickStep(int x, int y) {
    if (!zx::insideGrid(x, y)) return;
    if (toolKind() == ToolPen) {
        penClick(x, y, tools_.rightColor);
    } else if (toolKind() == ToolPickColor) {
        tools_.setRightColor(picture_.cellAt(x, y));
        host_.showRightColor(tools_.rightColor);
    }
}

// The frame lies exactly on the hover frame just drawn; the status text
// drops the index until the next canvas event.
void ToolController::penClick(int x, int y, int color) {
    paintWithPen(x, y, color);
    renderer_.updateView();
    renderer_.frameCellOnCanvas(x, y);
    CellText text;
    host_.setStatusText(text.format(x, y));
}

// The pen writes the cell and its attribute itself, as it may paint with
// the right colour.
void ToolController::paintWithPen(int x, int y, int color) {
    if (!zx::insideGrid(x, y)) return;
    const std::size_t i = zx::cellOffset(x, y);
    picture_.cells[i] = static_cast<std::uint8_t>(color);
    picture_.attributes()[i] = palette::attributeOf(color);
}

void ToolController::commitLine(int x, int y) {
    picture_.takeUndoSnapshot();
    lineCells(tools_.anchorX, tools_.anchorY, x, y, plotLeft());
    tools_.clearAnchor();
    renderer_.updateView();
    picture_.undoAvailable = true;
}

// Two clicks on one cell give radius 0: nothing is drawn, yet the snapshot is
// taken and undo becomes available all the same.
void ToolController::commitCircle(int x, int y) {
    const int r = circleRadius(tools_.anchorX, tools_.anchorY, x, y);
    picture_.takeUndoSnapshot();
    circleCells(tools_.anchorX, tools_.anchorY, r, plotLeft());
    picture_.undoAvailable = true;
    tools_.clearAnchor();
    renderer_.updateView();
}

void ToolController::fill(int x, int y) {
    const int target = picture_.cellAt(x, y);
    if (target == tools_.leftColor) {
        host_.showMessage("Fill", "try another color");
        return;
    }
    picture_.takeUndoSnapshot();
    floodFillCells(picture_, x, y, target, tools_.leftColor);
    renderer_.updateView();
    picture_.undoAvailable = true;
}
