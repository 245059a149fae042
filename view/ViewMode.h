#pragma once

// How the renderer shows the picture: the ZX screen it makes, or each cell
// flat in its palette colour.
enum ViewMode : int {
    ViewZx,
    ViewIndexed,
};
