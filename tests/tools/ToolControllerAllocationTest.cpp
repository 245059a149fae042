// The event and redraw paths allocate nothing, counted by the allocation
// tests' own global allocator (a program of their own).
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string_view>

#include "support/CountingAllocator.h"
#include "support/Fakes.h"

// The host keeps its text in a fixed buffer, as the window's status bar does.
struct QuietHost : ToolHost {
    char text[64] = {};
    // At most 63 characters are copied and copy adds no terminator, so the last byte keeps the
    // zero it was initialised with.
    void setStatusText(std::string_view t) override { t.copy(text, sizeof text - 1); }
    void showLeftColor(int) override {}
    void showRightColor(int) override {}
    void showMessage(std::string_view, std::string_view) override {}
};

TEST(Allocation, NoneWhileHandlingCanvasEventsAndRedrawing) {
    auto picture = std::make_unique<Picture>();
    ToolState tools;
    CountingDisplay display;
    auto renderer = std::make_unique<Renderer>(*picture, &display);
    QuietHost host;
    ToolController controller(*picture, tools, *renderer, host);
    auto send = [&](CanvasEventKind kind, int x, int y, int buttons = 0) {
        controller.handleCanvasEvent({kind, x, y, buttons});
    };

    // Counting starts only here because the picture, the renderer and the other objects above may
    // allocate while they are built.
    const long before = allocationCount();
    for (ViewMode mode : {ViewIndexed, ViewZx}) {
        renderer->viewMode = mode;
        renderer->gridShown = mode == ViewZx;
        tools.setLeftColor(20);
        tools.selectTool(penTool);
        // The drag runs from (-40, -30) to (597, 411), so it starts and ends off the 512 by 384
        // canvas and covers both the painting and the off-grid path.
        for (int i = 0; i < 50; ++i) send(CanvasMouseMove, i * 13 - 40, i * 9 - 30, ButtonLeft);
        send(CanvasLeftClick, 40, 40);
        send(CanvasRightClick, 80, 40);
        for (const Tool* tool : std::initializer_list<const Tool*>{&lineTool, &circleTool}) {
            tools.selectTool(*tool);
            send(CanvasLeftClick, 200, 200);
            for (int i = 0; i < 30; ++i) send(CanvasMouseMove, 600 - i * 25, i * 17, i & 1);
            // This second click, on cell (18, 6), completes the figure anchored at cell (12, 12).
            send(CanvasLeftClick, 300, 100);
        }
        tools.selectTool(fillTool);
        tools.setLeftColor(33);
        send(CanvasLeftClick, 5, 5);
        tools.selectTool(pickColorTool);
        send(CanvasLeftClick, 5, 5);
        send(CanvasRightClick, 300, 300);
        send(CanvasMouseEnter, 10, 10);
        send(CanvasMouseLeave, -3, 700);
        renderer->redrawView();
        (void)picture->restoreUndo();
    }
    EXPECT_EQ(allocationCount() - before, 0);
    // Guards against an empty pass: the two move loops send 110 moves per view, so a low count
    // means that redraws no longer reach the display and the zero above proves nothing.
    EXPECT_GT(display.shown, 100);
}
