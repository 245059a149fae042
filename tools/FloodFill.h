#pragma once

struct Picture;

// Recolours with `color` the cells holding `target` that join (x, y) through
// their sides. Does nothing when color equals target or (x, y) is off the grid.
void floodFillCells(Picture& picture, int x, int y, int target, int color);
