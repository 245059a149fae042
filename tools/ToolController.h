#pragma once

#include "tools/CanvasEvent.h"

struct Picture;
struct ToolState;
class Renderer;
class ToolHost;

// Turns canvas events into pen strokes, colour picks, rubber-band lines and
// circles, and fills, and shows the cell under the mouse in the status bar.
class ToolController {
public:
    ToolController(Picture& picture, ToolState& tools, Renderer& renderer, ToolHost& host);

    void handleCanvasEvent(const CanvasEvent& event);

private:
    int toolKind() const;
    void moveStep(int x, int y, int buttons);
    void leftClickStep(int x, int y);
    void rightClickStep(int x, int y);
    auto plotLeft();
    void penClick(int x, int y, int color);
    void paintWithPen(int x, int y, int color);
    void commitLine(int x, int y);
    void commitCircle(int x, int y);
    void fill(int x, int y);

    Picture& picture_;
    ToolState& tools_;
    Renderer& renderer_;
    ToolHost& host_;
};
