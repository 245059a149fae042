#pragma once

// The values are the View menu's command numbers.
enum ViewMode : int {
    ViewZx = 4,
    ViewIndexed = 5,
};
