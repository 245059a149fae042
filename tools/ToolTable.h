#pragma once

#include <array>
#include <cstddef>
#include <iterator>

#include "tools/CircleTool.h"
#include "tools/FillTool.h"
#include "tools/LineTool.h"
#include "tools/PenTool.h"
#include "tools/PickColorTool.h"

// One drawing tool: what it does, its Draw menu item and its tool-bar button.
// The build reads the `.icon = "..."` of each row for the icons it renders
// (app/gui.cmake), so keep a row's fields named.
struct ToolRow {
    const Tool* tool;
    const char* menuText;
    const char* icon;     // the button's picture: resources/icons/ICON.svg
    const char* toolTip;  // the button's
    int button;           // the button's place in the tool bar, 0 the top
};

// In Draw menu order.
inline constexpr ToolRow ToolRows[] = {
    {.tool = &penTool, .menuText = "Pen", .icon = "pen", .toolTip = "Pen Tool", .button = 3},
    {.tool = &pickColorTool, .menuText = "Pick Color", .icon = "pick", .toolTip = "Pick Color", .button = 2},
    {.tool = &lineTool, .menuText = "Line", .icon = "line", .toolTip = "Draw Line", .button = 0},
    {.tool = &fillTool, .menuText = "Fill", .icon = "fill", .toolTip = "Flood Fill", .button = 4},
    {.tool = &circleTool, .menuText = "Circle", .icon = "circle", .toolTip = "Draw Circle", .button = 1},
};
inline constexpr std::size_t ToolCount = std::size(ToolRows);

// Every place of the tool bar holds exactly one tool.
constexpr bool eachButtonPlaceOnce() {
    std::array<int, ToolCount> tools{};
    for (const ToolRow& row : ToolRows) {
        if (row.button < 0 || static_cast<std::size_t>(row.button) >= ToolCount) return false;
        ++tools[static_cast<std::size_t>(row.button)];
    }
    for (int n : tools)
        if (n != 1) return false;
    return true;
}
static_assert(eachButtonPlaceOnce(), "the tool rows' buttons must take the places 0 .. ToolCount - 1, each once");

// The tool rows in tool-bar order, top to bottom.
inline constexpr auto ToolBarOrder = [] {
    std::array<const ToolRow*, ToolCount> order{};
    for (const ToolRow& row : ToolRows) order[static_cast<std::size_t>(row.button)] = &row;
    return order;
}();
