#pragma once

#include <array>
#include <cstdint>

#include "model/ZxScreen.h"
#include "view/CanvasDisplay.h"
#include "view/CellMask.h"
#include "view/RgbImage.h"
#include "view/ViewMode.h"

struct Picture;

// Renders the picture into the render image in the current view, copies that
// onto the canvas image and lays the grid and the hover frame over it. The
// render image never holds grid or frame pixels: it is what image export
// writes.
//
// The renderer remembers what the images were drawn from (the cells and the
// screen, the view, the grid, the framed cell), so updateView redraws only
// the cells whose look changed since; both ways give the same pixels.
class Renderer {
public:
    explicit Renderer(const Picture& picture, CanvasDisplay* display = nullptr);

    void setDisplay(CanvasDisplay* display) { display_ = display; }

    ViewMode viewMode = ViewIndexed;
    bool gridShown = false;

    // The mouse position of the canvas event being handled; (0, 0) otherwise.
    // The hover frame goes round the cell it lies in.
    void setEventPosition(int x, int y) { eventX_ = x; eventY_ = y; }

    // Renders and composes every cell.
    void redrawView();
    // Renders the cells whose picture data differ from what they were drawn
    // from, composes those and the ones the grid or the frame changes on.
    void updateView();
    // A white frame on the canvas around cell (cx, cy), shown at once; the
    // next redraw or update takes it away again.
    void frameCellOnCanvas(int cx, int cy);

    const RgbImage& renderImage() const { return render_; }
    const RgbImage& canvasImage() const { return canvas_; }

private:
    struct Cell {
        int x;
        int y;
        friend bool operator==(Cell, Cell) = default;
    };

    Cell eventCell() const;
    CellMask changedCells() const;
    void redraw(const CellMask& render, CellMask compose);
    void renderIndexed(int y, int first, int count);
    void renderZx(int y, int first, int count);
    void composeCells(int y, int first, int count);
    void remember();
    void showCanvas(const CellMask& changed);

    const Picture& picture_;
    CanvasDisplay* display_;
    int eventX_ = 0;
    int eventY_ = 0;
    RgbImage render_{Black};
    RgbImage canvas_{White};
    std::array<Pixel, 256> pixelOfIndex_{};  // any byte: indices without a slot read black
    std::array<Pixel, 256> inkOfAttribute_{};
    std::array<Pixel, 256> paperOfAttribute_{};

    // What the images show now.
    bool drawn_ = false;  // nothing yet: the first update draws everything
    ViewMode drawnView_ = ViewIndexed;
    bool drawnGrid_ = false;
    Cell drawnFrame_{0, 0};
    CellMask strayFrames_;  // frames of frameCellOnCanvas still on the canvas
    std::array<std::uint8_t, zx::CellCount> drawnCells_{};
    std::array<std::uint8_t, zx::ScreenSize> drawnScreen_{};
};
