#include "view/Renderer.h"

#include <algorithm>
#include <cstring>

#include "model/Palette.h"
#include "model/Picture.h"
#include "view/Raster.h"

namespace {

constexpr Pixel GridColor = pixelOf(127, 127, 127);

// ZX colour number: blue bit 0, red bit 1, green bit 2; a lit channel is L.
constexpr Pixel zxColor(int number, std::uint8_t level) {
    return pixelOf(number & 2 ? level : 0, number & 4 ? level : 0, number & 1 ? level : 0);
}

// Copies the span of columns first..first+width-1 of one image row onto the
// `count` rows below it.
void copySpanDown(RgbImage& image, int fromRow, int count, int first, int width) {
    for (int i = 1; i <= count; ++i)
        std::memcpy(image.row(fromRow + i) + first, image.row(fromRow) + first, sizeof(Pixel) * static_cast<std::size_t>(width));
}

// The columns of a row whose bytes differ between two rows of 32 bytes.
std::uint32_t differingColumns(const std::uint8_t* a, const std::uint8_t* b) {
    if (std::memcmp(a, b, zx::Columns) == 0) return 0;
    std::uint32_t bits = 0;
    for (int x = 0; x < zx::Columns; ++x)
        if (a[x] != b[x]) bits |= 1u << x;
    return bits;
}

}  // namespace

Renderer::Renderer(const Picture& picture, CanvasDisplay* display) : picture_(picture), display_(display) {
    for (int a = 0; a < 256; ++a) {
        pixelOfIndex_[a] = pixelOf(palette::displayColor(a));
        // Flash is ignored: no blinking, no swap of ink and paper.
        const std::uint8_t level = (a & zx::BrightBit) ? 255 : 192;
        inkOfAttribute_[a] = zxColor(zx::inkOf(static_cast<std::uint8_t>(a)), level);
        paperOfAttribute_[a] = zxColor(zx::paperOf(static_cast<std::uint8_t>(a)), level);
    }
}

void Renderer::redrawView() {
    CellMask all;
    all.addAll();
    redraw(all, all);
}

// A move that stays in one cell and changes nothing renders and composes
// nothing; the display is told all the same, with no cells.
void Renderer::updateView() {
    CellMask render, compose;
    if (!drawn_ || viewMode != drawnView_) {
        render.addAll();
    } else {
        render = changedCells();
    }
    compose = render;
    if (gridShown != drawnGrid_ || !drawn_) compose.addAll();
    if (eventCell() != drawnFrame_) {
        compose.add(drawnFrame_.x, drawnFrame_.y);
        compose.add(eventCell().x, eventCell().y);
    }
    redraw(render, compose);
}

CellMask Renderer::changedCells() const {
    CellMask changed;
    for (int y = 0; y < zx::Rows; ++y) {
        const std::size_t row = zx::cellOffset(0, y);
        if (viewMode == ViewZx) {
            changed.addRow(y, differingColumns(picture_.attributes() + row, drawnScreen_.data() + zx::AttributeStart + row));
            for (int line = 8 * y; line < 8 * y + 8; ++line) {
                const std::size_t bits = zx::screenOffset(line, 0);
                changed.addRow(y, differingColumns(picture_.screen.data() + bits, drawnScreen_.data() + bits));
            }
        } else {
            changed.addRow(y, differingColumns(picture_.cells.data() + row, drawnCells_.data() + row));
        }
    }
    return changed;
}

// The frames frameCellOnCanvas left are composed away with everything else.
void Renderer::redraw(const CellMask& render, CellMask compose) {
    compose.add(strayFrames_);
    strayFrames_.clear();
    render.forEachRun([this](int y, int first, int count) {
        if (viewMode == ViewZx)
            renderZx(y, first, count);
        else
            renderIndexed(y, first, count);
    });
    compose.forEachRun([this](int y, int first, int count) { composeCells(y, first, count); });
    const Cell frame = eventCell();
    if (compose.contains(frame.x, frame.y))
        outlineBox(Raster::of(canvas_), CellPixels * frame.x, CellPixels * frame.y, CellPixels, CellPixels, White);
    remember();
    showCanvas(compose);
}

// The hover frame's cell, which may lie off the grid.
Renderer::Cell Renderer::eventCell() const { return {cellOfPixel(eventX_), cellOfPixel(eventY_)}; }

// Each cell a flat 16 x 16 block: build the top pixel row of a run of cells,
// then repeat it down.
void Renderer::renderIndexed(int y, int first, int count) {
    Pixel* row = render_.row(y * CellPixels);
    for (int x = first; x < first + count; ++x)
        std::fill_n(row + x * CellPixels, CellPixels, pixelOfIndex_[picture_.cellAt(x, y)]);
    copySpanDown(render_, y * CellPixels, CellPixels - 1, first * CellPixels, count * CellPixels);
}

// The ZX screen at twice its size: every ZX pixel a 2 x 2 block. A pixel row
// whose bitmap bytes equal those two rows up (same character row, so the
// same attributes) renders the same and is copied instead.
void Renderer::renderZx(int y, int first, int count) {
    const std::uint8_t* screen = picture_.screen.data();
    const std::uint8_t* attributes = picture_.attributes() + zx::cellOffset(0, y);
    const int left = first * CellPixels, width = count * CellPixels;
    for (int py = 8 * y; py < 8 * y + 8; ++py) {
        const std::uint8_t* bits = screen + zx::screenOffset(py, 0);
        Pixel* row = render_.row(2 * py);
        if (py % 8 >= 2 && std::memcmp(bits + first, screen + zx::screenOffset(py - 2, 0) + first, static_cast<std::size_t>(count)) == 0) {
            for (int i = 0; i < 2; ++i)
                std::memcpy(render_.row(2 * py + i) + left, render_.row(2 * py - 4 + i) + left, sizeof(Pixel) * static_cast<std::size_t>(width));
            continue;
        }
        for (int c = first; c < first + count; ++c) {
            const Pixel ink = inkOfAttribute_[attributes[c]], paper = paperOfAttribute_[attributes[c]];
            Pixel* out = row + CellPixels * c;
            for (int k = 0; k < 8; ++k) {
                const Pixel p = (bits[c] & (0x80 >> k)) ? ink : paper;  // bit 7 is the leftmost pixel
                out[2 * k] = p;
                out[2 * k + 1] = p;
            }
        }
        copySpanDown(render_, 2 * py, 1, left, width);
    }
}

// The render under a run of cells, with the grid on each cell's left column
// and top row.
void Renderer::composeCells(int y, int first, int count) {
    const int left = first * CellPixels, width = count * CellPixels;
    for (int row = y * CellPixels; row < (y + 1) * CellPixels; ++row)
        std::memcpy(canvas_.row(row) + left, render_.row(row) + left, sizeof(Pixel) * static_cast<std::size_t>(width));
    if (!gridShown) return;
    const Raster canvas = Raster::of(canvas_);
    fillBox(canvas, left, y * CellPixels, width, 1, GridColor);
    for (int x = first; x < first + count; ++x) fillBox(canvas, x * CellPixels, y * CellPixels, 1, CellPixels, GridColor);
}

void Renderer::remember() {
    drawn_ = true;
    drawnView_ = viewMode;
    drawnGrid_ = gridShown;
    drawnFrame_ = eventCell();
    drawnCells_ = picture_.cells;
    drawnScreen_ = picture_.screen;
}

// On the hover frame's own cell the canvas already shows it.
void Renderer::frameCellOnCanvas(int cx, int cy) {
    CellMask framed;
    if (Cell{cx, cy} != drawnFrame_) {
        outlineBox(Raster::of(canvas_), CellPixels * cx, CellPixels * cy, CellPixels, CellPixels, White);
        framed.add(cx, cy);
        strayFrames_.add(framed);
    }
    showCanvas(framed);
}

void Renderer::showCanvas(const CellMask& changed) {
    if (display_) display_->showCanvas(changed);
}
