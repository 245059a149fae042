#pragma once

// Step 1 of import: where the picture lands on the 32 x 24 grid.
namespace imaging {

enum FitMode {
    FitCrop,     // fill the grid, centred, cutting the longer side
    FitPad,      // the whole picture, centred, bars of the pad colour around it
    FitStretch,  // the whole picture on the whole grid
};

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
};

// The part of the picture that is used (in source pixels) and the part of
// the grid it covers (in cells); the one is mapped linearly onto the other.
struct Placement {
    Rect source;
    Rect grid;
};

Placement fitPicture(int width, int height, FitMode mode);

}  // namespace imaging
