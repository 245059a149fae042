#pragma once

#include <array>

#include "view/CanvasDisplay.h"
#include "view/RgbImage.h"
#include "view/ViewMode.h"

struct Picture;

// Renders the picture into the render image in the current view, copies that
// onto the canvas image and lays the grid and the hover frame over it. The
// render image never holds grid or frame pixels: it is what image export
// writes.
class Renderer {
public:
    explicit Renderer(const Picture& picture, CanvasDisplay* display = nullptr);

    void setDisplay(CanvasDisplay* display) { display_ = display; }

    ViewMode viewMode = ViewIndexed;
    bool gridShown = false;

    // The mouse position of the canvas event being handled; (0, 0) otherwise.
    void setEventPosition(int x, int y) { eventX_ = x; eventY_ = y; }

    void redrawView();
    // A white frame on the canvas around cell (cx, cy), shown at once.
    void frameCellOnCanvas(int cx, int cy);

    const RgbImage& renderImage() const { return render_; }
    const RgbImage& canvasImage() const { return canvas_; }

private:
    void renderIndexed();
    void renderZx();
    void composeCanvas();
    void showCanvas();

    const Picture& picture_;
    CanvasDisplay* display_;
    int eventX_ = 0;
    int eventY_ = 0;
    RgbImage render_{Black};
    RgbImage canvas_{White};
    std::array<Pixel, 256> pixelOfIndex_{};  // any byte: indices without a slot read black
    std::array<Pixel, 256> inkOfAttribute_{};
    std::array<Pixel, 256> paperOfAttribute_{};
};
