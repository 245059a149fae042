// The event and redraw paths allocate nothing, counted by this program's
// own global allocator.
#include <gtest/gtest.h>

#include "support/CountingAllocator.h"
#include "support/Fakes.h"
#include "imaging/ConvertPicture.h"
#include "pipeline/PictureCells.h"

// The host keeps its text in a fixed buffer, as the window's status bar does.
struct QuietHost : ToolHost {
    char text[64] = {};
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

    const long before = allocationCount();
    for (ViewMode mode : {ViewIndexed, ViewZx}) {
        renderer->viewMode = mode;
        renderer->gridShown = mode == ViewZx;
        tools.setLeftColor(20);
        tools.selectTool(penTool);
        for (int i = 0; i < 50; ++i) send(CanvasMouseMove, i * 13 - 40, i * 9 - 30, ButtonLeft);
        send(CanvasLeftClick, 40, 40);
        send(CanvasRightClick, 80, 40);
        for (const Tool* tool : std::initializer_list<const Tool*>{&lineTool, &circleTool}) {
            tools.selectTool(*tool);
            send(CanvasLeftClick, 200, 200);
            for (int i = 0; i < 30; ++i) send(CanvasMouseMove, 600 - i * 25, i * 17, i & 1);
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
    EXPECT_GT(display.shown, 100);
}

// Converting decoded pixels needs no memory beyond the picture itself: no
// copy of it in floating point, no buffer per row, whatever the options.
TEST(Allocation, NoneWhileConvertingAPicture) {
    std::vector<std::uint8_t> rgb(300 * 200 * 3), indices(300 * 200);
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 7);
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>(i % 5);
    const std::uint32_t colors[5] = {0xFF000000u, 0x80FF0000u, 0xFF00FF00u, 0x000000FFu, 0xFFFFFFFFu};
    const imaging::Srgb8Image pictures[] = {
        {rgb.data(), 300, 200, 900, imaging::PixelRgb},
        {rgb.data(), 225, 200, 900, imaging::PixelRgba},
        {indices.data(), 300, 200, 300, imaging::PixelIndexed, colors, 5},
    };
    imaging::ImportOptions searched;
    searched.dither = imaging::DitherSearch;
    decode::convertPicture(pictures[0], {});  // the colour tables are built once, on first use
    decode::convertPicture(pictures[0], searched);  // and the search's
    const long before = allocationCount();
    for (const imaging::Srgb8Image& picture : pictures)
        for (imaging::FitMode fit : {imaging::FitCrop, imaging::FitPad, imaging::FitStretch})
            for (imaging::DitherMode dither : {imaging::DitherNone, imaging::DitherDiffuse, imaging::DitherSearch}) {
                imaging::ImportOptions options;
                options.fit = fit;
                options.dither = dither;
                options.match = dither == imaging::DitherNone ? imaging::MatchScreen : imaging::MatchDisplay;
                const imaging::CellIndices cells = decode::convertPicture(picture, options);
                EXPECT_LT(cells[100], palette::EntryCount);
            }
    EXPECT_EQ(allocationCount(), before);
}
