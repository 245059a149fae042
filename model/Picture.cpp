#include "model/Picture.h"

#include <algorithm>
#include <cstring>

#include "model/Palette.h"

void fillCheckerboard(std::array<std::uint8_t, zx::ScreenSize>& screen) {
    // A run of 256 bytes is one pixel line of the eight character rows of a third.
    for (int run = 0; run < 24; ++run)
        std::fill_n(screen.begin() + run * 256, 256, (run & 1) ? 0xAA : 0x55);
}

Picture::Picture() { fillCheckerboard(screen); }

void Picture::plotCell(int x, int y, int color) {
    if (!zx::insideGrid(x, y)) return;
    const std::size_t i = zx::cellOffset(x, y);
    cells[i] = static_cast<std::uint8_t>(color);
    attributes()[i] = palette::attributeOf(color);
}

void Picture::newPicture(int color) {
    std::fill(cells.begin(), cells.end(), static_cast<std::uint8_t>(color));
    std::fill_n(attributes(), zx::CellCount, palette::attributeOf(color));
}

void Picture::takeUndoSnapshot() {
    undoCells = cells;
    undoAvailable = true;
}

bool Picture::restoreUndo() {
    if (!undoAvailable) return false;
    undoAvailable = false;
    cells = undoCells;
    // An index without a palette slot (only a malformed file brings one)
    // has no attribute to restore, so its byte stays as it is.
    for (std::size_t i = 0; i < zx::CellCount; ++i)
        if (cells[i] < palette::SlotCount) attributes()[i] = palette::attributeOf(cells[i]);
    return true;
}

void Picture::savePreview() {
    std::memcpy(previewAttrs.data(), attributes(), zx::CellCount);
    previewCells = cells;
}

void Picture::restorePreview() {
    std::memcpy(attributes(), previewAttrs.data(), zx::CellCount);
    cells = previewCells;
}
