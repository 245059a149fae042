#pragma once

enum CanvasEventKind : int {
    CanvasMouseMove,
    CanvasLeftClick,
    CanvasRightClick,
    CanvasMouseEnter,
    CanvasMouseLeave,
    CanvasButtonPress,
    CanvasButtonRelease,
    CanvasDoubleClick,
};

inline constexpr int ButtonLeft = 1;
inline constexpr int ButtonRight = 2;
inline constexpr int ButtonMiddle = 4;

// One event of the canvas. The position is in canvas pixels and not clamped:
// while a drag holds the mouse it can lie anywhere, negative too.
struct CanvasEvent {
    CanvasEventKind kind;
    int mouseX;
    int mouseY;
    int buttons;  // the buttons held at the moment of the event
};
