#pragma once

#include "tools/CanvasEvent.h"
#include "tools/Tool.h"

// Hands every canvas event to the chosen tool as the cell under the mouse,
// after showing that cell in the status bar.
class ToolController {
public:
    ToolController(Picture& picture, ToolState& tools, Renderer& renderer, ToolHost& host);

    void handleCanvasEvent(const CanvasEvent& event);

private:
    ToolContext context_;
};
