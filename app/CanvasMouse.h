#pragma once

#include <functional>

#include "tools/CanvasEvent.h"
#include "view/RgbImage.h"

// What the canvas reports for the pointer, given every pointer event of the
// window it is in, in canvas pixels, whichever widget Qt would hand it to.
// As on a window system where only the canvas takes hold of the mouse: from
// a press over the canvas until every button is up it sees every event,
// wherever the pointer is; otherwise only those over it, held buttons or not.
// Only a button pressed over the canvas and released over it makes a click.
class CanvasMouse {
public:
    static constexpr int Width = RgbImage::Width;
    static constexpr int Height = RgbImage::Height;

    explicit CanvasMouse(std::function<void(const CanvasEvent&)>& handler) : handler_(handler) {}

    // buttons: those held after the event, as bits of CanvasEvent.
    void moved(int x, int y, int buttons);
    void pressed(int x, int y, int button, int buttons, bool doubleClick);
    void released(int x, int y, int button, int buttons);
    // The pointer left for somewhere the canvas is not told about.
    void left(int x, int y, int buttons);

    bool holding() const { return holding_; }

private:
    static bool over(int x, int y) { return x >= 0 && x < Width && y >= 0 && y < Height; }
    void send(CanvasEventKind kind, int x, int y, int buttons);

    std::function<void(const CanvasEvent&)>& handler_;
    bool holding_ = false;   // a press over the canvas holds the mouse
    int pressedHere_ = 0;    // buttons whose press was over the canvas
    bool inside_ = false;    // the enter has been reported and the leave not yet
};
