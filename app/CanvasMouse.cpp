#include "app/CanvasMouse.h"

void CanvasMouse::send(CanvasEventKind kind, int x, int y, int buttons) {
    if (handler_) handler_({kind, x, y, buttons});
}

// The movement that brings the pointer in is the enter; while the canvas
// holds the mouse there is no enter or leave, only moves.
void CanvasMouse::moved(int x, int y, int buttons) {
    if (holding_) {
        send(CanvasMouseMove, x, y, buttons);
    } else if (over(x, y)) {
        send(inside_ ? CanvasMouseMove : CanvasMouseEnter, x, y, buttons);
        inside_ = true;
    } else if (inside_) {
        left(x, y, buttons);
    }
}

void CanvasMouse::pressed(int x, int y, int button, int buttons, bool doubleClick) {
    if (!holding_ && !over(x, y)) return;  // another widget's press
    if (over(x, y)) {
        pressedHere_ |= button;
        holding_ = inside_ = true;
    }
    send(doubleClick ? CanvasDoubleClick : CanvasButtonPress, x, y, buttons);
}

// When the last button goes up outside, the canvas lets go and the pointer
// has left it.
void CanvasMouse::released(int x, int y, int button, int buttons) {
    if (!holding_ && !over(x, y)) return;
    const bool click = (pressedHere_ & button) && over(x, y);
    pressedHere_ &= ~button;
    if (click && button == ButtonLeft)
        send(CanvasLeftClick, x, y, buttons);
    else if (click && button == ButtonRight)
        send(CanvasRightClick, x, y, buttons);
    else
        send(CanvasButtonRelease, x, y, buttons);
    if (buttons != 0 || !holding_) return;
    holding_ = false;
    pressedHere_ = 0;
    if (!over(x, y) && inside_) left(x, y, buttons);
}

void CanvasMouse::left(int x, int y, int buttons) {
    if (holding_ || !inside_) return;
    inside_ = false;
    send(CanvasMouseLeave, x, y, buttons);
}
