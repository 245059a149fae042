#pragma once

#include <string_view>

// What the tools need of the window around the canvas.
class ToolHost {
public:
    virtual ~ToolHost() = default;
    virtual void setStatusText(std::string_view text) = 0;  // status-bar field 2
    virtual void showLeftColor(int index) = 0;              // field 0
    virtual void showRightColor(int index) = 0;             // field 1
    virtual void showMessage(std::string_view title, std::string_view text) = 0;  // modal, one OK button
};
