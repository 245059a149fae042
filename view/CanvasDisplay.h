#pragma once

#include "view/CellMask.h"

// Whatever puts the canvas image on screen. The renderer tells it once at
// the end of every drawing on the canvas which cells it changed there: none
// when the drawing found nothing to change, all of them after a full redraw.
class CanvasDisplay {
public:
    virtual ~CanvasDisplay() = default;
    virtual void showCanvas(const CellMask& changed) = 0;
};
