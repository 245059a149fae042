/*
 * Times the drawing core without a window: full redraws in two view modes, then mouse moves sent
 * straight to the tool controller. Each benchmark builds its own Core, a filled picture wired to
 * tools, renderer and controller, outside the timed loop. The plain image copy is registered
 * first, as a measure for the rest.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "CopyImage.h"
#include "model/Picture.h"
#include "tools/ToolController.h"
#include "tools/ToolHost.h"
#include "tools/ToolState.h"
#include "tools/ToolTable.h"
#include "view/Renderer.h"

BENCHMARK(BM_CopyImage);

namespace {

// Discards what the controller reports, so no user interface work enters the times.
struct NullHost : ToolHost {
    void setStatusText(std::string_view) override {}
    void showLeftColor(int) override {}
    void showRightColor(int) override {}
    void showMessage(std::string_view, std::string_view) override {}
};

// Member order matters: the renderer is built from the picture, and the controller from the four
// members above it.
struct Core {
    Picture picture;
    ToolState tools;
    Renderer renderer{picture};
    NullHost host;
    ToolController controller{picture, tools, renderer, host};

    Core() {
        // 7 and 72 share no factor, so any 72 cells in a row take 72 different colours; cell 33,
        // at (1, 1), gets 231 % 72 = 15.
        for (int i = 0; i < 768; ++i) picture.plotCell(i % 32, i / 32, (i * 7) % 72);
    }
};

void BM_RedrawView(benchmark::State& state, ViewMode mode) {
    auto core = std::make_unique<Core>();
    core->renderer.viewMode = mode;
    for (auto _ : state) {
        core->renderer.redrawView();
        benchmark::DoNotOptimize(core->renderer.canvasImage().pixels.data());
    }
}
BENCHMARK_CAPTURE(BM_RedrawView, Indexed, ViewIndexed);
BENCHMARK_CAPTURE(BM_RedrawView, Zx, ViewZx);

// One mouse move of a rubber band: save preview, draw, redraw, restore.
void BM_RubberBandMove(benchmark::State& state, const Tool* tool) {
    auto core = std::make_unique<Core>();
    core->tools.selectTool(*tool);
    // The click sets the anchor, once and untimed; the moves then stretch the shape from it.
    core->controller.handleCanvasEvent({CanvasLeftClick, 250, 190, 0});
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 64;
        // Steps 0 to 63 run diagonally from (0, 0) to (504, 378), within the 512 x 384 image.
        core->controller.handleCanvasEvent({CanvasMouseMove, 8 * step, 6 * step, 0});
    }
}
BENCHMARK_CAPTURE(BM_RubberBandMove, Line, &lineTool);
BENCHMARK_CAPTURE(BM_RubberBandMove, Circle, &circleTool);

void BM_PenDragMove(benchmark::State& state) {
    auto core = std::make_unique<Core>();
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 512;
        // The row wraps before the column does: step 400 gives (400, 16).
        core->controller.handleCanvasEvent({CanvasMouseMove, step, step % 384, ButtonLeft});
    }
}
BENCHMARK(BM_PenDragMove);

}  // namespace
