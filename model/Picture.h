#pragma once

#include <array>
#include <cstdint>

#include "model/ZxScreen.h"

// The one picture being edited, in both of its forms: the palette index of
// every cell, and the ZX screen image whose attribute bytes follow those
// indices. Also the scratch pair for rubber-band previews and the one-level
// undo snapshot. Every buffer is fixed in size.
struct Picture {
    using CellArray = CellBytes;

    CellArray cells{};
    std::array<std::uint8_t, zx::ScreenSize> screen{};
    CellArray previewCells{};
    CellArray previewAttrs{};
    CellArray undoCells{};
    bool undoAvailable = false;

    Picture();  // every cell index 0, attribute 0, bitmap the checkerboard

    std::uint8_t* attributes() { return screen.data() + zx::AttributeStart; }
    const std::uint8_t* attributes() const { return screen.data() + zx::AttributeStart; }
    int cellAt(int x, int y) const { return cells[zx::cellOffset(x, y)]; }

    // Stores colour and its attribute in cell (x, y); ignores cells off the
    // grid. Every tool writes the picture this way.
    void plotCell(int x, int y, int color);
    void newPicture(int color);
    // Keeps the cells for one undo, which becomes available: taken just
    // before a change that can be undone.
    void takeUndoSnapshot();
    [[nodiscard]] bool restoreUndo();  // false when nothing was pending
    void savePreview();
    void restorePreview();
};

// Pixel rows with an even number within the character row hold 0x55, odd
// ones 0xAA, so every cell shows ink and paper in a checkerboard.
void fillCheckerboard(std::array<std::uint8_t, zx::ScreenSize>& screen);
