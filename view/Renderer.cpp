#include "view/Renderer.h"

#include <algorithm>
#include <cstring>

#include "model/Palette.h"
#include "model/Picture.h"
#include "view/Raster.h"

namespace {

constexpr int CellPixels = 16;
constexpr Pixel GridColor = pixelOf(127, 127, 127);

// ZX colour number: blue bit 0, red bit 1, green bit 2; a lit channel is L.
constexpr Pixel zxColor(int number, std::uint8_t level) {
    return pixelOf(number & 2 ? level : 0, number & 4 ? level : 0, number & 1 ? level : 0);
}

void copyRowDown(RgbImage& image, int fromRow, int count) {
    for (int i = 1; i <= count; ++i)
        std::memcpy(image.row(fromRow + i), image.row(fromRow), sizeof(Pixel) * RgbImage::Width);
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
    if (viewMode == ViewZx)
        renderZx();
    else
        renderIndexed();
    composeCanvas();
    showCanvas();
}

// Each cell a flat 16 x 16 block: build the top pixel row of a cell row, then
// repeat it down.
void Renderer::renderIndexed() {
    for (int y = 0; y < zx::Rows; ++y) {
        Pixel* row = render_.row(y * CellPixels);
        for (int x = 0; x < zx::Columns; ++x)
            std::fill_n(row + x * CellPixels, CellPixels, pixelOfIndex_[picture_.cellAt(x, y)]);
        copyRowDown(render_, y * CellPixels, CellPixels - 1);
    }
}

// The ZX screen at twice its size: every ZX pixel a 2 x 2 block. A pixel row
// whose bitmap bytes equal those two rows up (same character row, so the
// same attributes) renders the same and is copied instead.
void Renderer::renderZx() {
    const std::uint8_t* screen = picture_.screen.data();
    for (int py = 0; py < zx::PixelRows; ++py) {
        const std::uint8_t* bits = screen + zx::screenOffset(py, 0);
        Pixel* row = render_.row(2 * py);
        if (py % 8 >= 2 && std::memcmp(bits, screen + zx::screenOffset(py - 2, 0), zx::Columns) == 0) {
            std::memcpy(row, render_.row(2 * py - 4), sizeof(Pixel) * 2 * RgbImage::Width);
            continue;
        }
        const std::uint8_t* attributes = picture_.attributes() + (py / 8) * zx::Columns;
        for (int c = 0; c < zx::Columns; ++c) {
            const Pixel ink = inkOfAttribute_[attributes[c]], paper = paperOfAttribute_[attributes[c]];
            Pixel* out = row + 16 * c;
            for (int k = 0; k < 8; ++k) {
                const Pixel p = (bits[c] & (0x80 >> k)) ? ink : paper;  // bit 7 is the leftmost pixel
                out[2 * k] = p;
                out[2 * k + 1] = p;
            }
        }
        copyRowDown(render_, 2 * py, 1);
    }
}

void Renderer::composeCanvas() {
    const Raster canvas = Raster::of(canvas_);
    copyImage(canvas, render_.pixels.data());
    if (gridShown) {
        // Grid pixels on each cell's left column and top row only.
        for (int i = 0; i < 32; ++i) {
            drawLine(canvas, 16 * i, 0, 16 * i, RgbImage::Height, GridColor);
            drawLine(canvas, 0, 16 * i, RgbImage::Width, 16 * i, GridColor);
        }
    }
    // Division truncates toward zero, so -15..-1 frame column 0, as the tools see it.
    outlineBox(canvas, CellPixels * (eventX_ / CellPixels), CellPixels * (eventY_ / CellPixels), CellPixels, CellPixels,
               White);
}

void Renderer::frameCellOnCanvas(int cx, int cy) {
    outlineBox(Raster::of(canvas_), CellPixels * cx, CellPixels * cy, CellPixels, CellPixels, White);
    showCanvas();
}

void Renderer::showCanvas() {
    if (display_) display_->showCanvas();
}
