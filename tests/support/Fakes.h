/*
 * Lets tests drive the painting tools without a window. Painting joins a picture, the tool state,
 * a renderer and a controller; canvas events go in through the controller, and the fakes record
 * the status text, colours, messages and redraws that come out.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/Picture.h"
#include "tools/ToolController.h"
#include "tools/ToolHost.h"
#include "tools/ToolState.h"
#include "tools/ToolTable.h"
#include "view/CanvasDisplay.h"
#include "view/Renderer.h"

// Records what the tools asked of the window.
struct FakeHost : ToolHost {
    std::string statusText;
    // -1 means that no colour has been shown yet.
    int leftShown = -1;
    int rightShown = -1;
    std::vector<std::pair<std::string, std::string>> messages;

    void setStatusText(std::string_view text) override { statusText = text; }
    void showLeftColor(int index) override { leftShown = index; }
    void showRightColor(int index) override { rightShown = index; }
    void showMessage(std::string_view title, std::string_view text) override {
        messages.emplace_back(title, text);
    }
};

// Keeps only the latest mask, so a test that cares about an earlier redraw must look before the
// next one.
struct CountingDisplay : CanvasDisplay {
    int shown = 0;
    CellMask lastChanged;
    void showCanvas(const CellMask& changed) override {
        ++shown;
        lastChanged = changed;
    }
};

// The painter's core as the window wires it, without the window.
struct Painting {
    // Members are built in this order, and the renderer and controller are made from those above
    // them, so the order has to stay.
    Picture picture;
    ToolState tools;
    CountingDisplay display;
    Renderer renderer{picture, &display};
    FakeHost host;
    ToolController controller{picture, tools, renderer, host};

    static std::unique_ptr<Painting> make() { return std::make_unique<Painting>(); }

    // Takes pixels, while the helpers below take cells of 16 pixels: cell (2, 1) becomes 40, 24.
    void event(CanvasEventKind kind, int x, int y, int buttons = 0) { controller.handleCanvasEvent({kind, x, y, buttons}); }
    // Events at the middle of a cell.
    void leftClick(int cx, int cy) { event(CanvasLeftClick, 16 * cx + 8, 16 * cy + 8); }
    void rightClick(int cx, int cy) { event(CanvasRightClick, 16 * cx + 8, 16 * cy + 8); }
    void moveTo(int cx, int cy, int buttons = 0) { event(CanvasMouseMove, 16 * cx + 8, 16 * cy + 8, buttons); }
    void choose(const Tool& tool) { tools.selectTool(tool); }
};
