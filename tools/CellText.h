#pragma once

#include <string_view>

// The status-bar text of a cell, "x:y(index)" or "x:y", written into a fixed
// buffer so that the mouse-move path allocates nothing.
class CellText {
public:
    std::string_view format(int x, int y);
    std::string_view format(int x, int y, int index);

private:
    char buffer_[40];
};
