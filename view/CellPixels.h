#pragma once

// The side of one picture cell on the canvas, in canvas pixels: a cell is
// 8 x 8 ZX pixels, each shown as a 2 x 2 block.
inline constexpr int CellPixels = 16;

// The cell that canvas pixel coordinate p lies in. Division truncates toward
// zero, so -15..-1 still lie in cell 0, as the tools have always seen it.
constexpr int cellOfPixel(int p) { return p / CellPixels; }
