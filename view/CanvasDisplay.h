#pragma once

// Whatever puts the canvas image on screen. The renderer tells it once at
// the end of every drawing on the canvas.
class CanvasDisplay {
public:
    virtual ~CanvasDisplay() = default;
    virtual void showCanvas() = 0;
};
