#pragma once

#include <array>
#include <iterator>

#include "tools/CommandId.h"

// What a tool does with the canvas events (see ToolController).
enum ToolKind : int {
    ToolPen,        // paints the cell under the mouse, left or right colour
    ToolPickColor,  // takes a cell's colour as the left or right colour
    ToolLine,       // a rubber-band line from an anchor cell
    ToolFill,       // recolours the region of the clicked cell
    ToolCircle,     // a rubber-band circle round an anchor cell
};

// One drawing tool: its command number, its Draw menu item, its tool-bar
// button and what it does. The table is in Draw menu order.
struct ToolRow {
    CommandId id;
    const char* menuText;
    const char* icon;     // the tool-bar button's: resources/icons/ICON.svg
    const char* toolTip;  // the tool-bar button's
    int toolBarRow;       // 0 is the top button
    ToolKind kind;
};

inline constexpr ToolRow ToolRows[] = {
    {CommandPen, "Pen", "pen", "Pen Tool", 3, ToolPen},
    {CommandPickColor, "Pick Color", "pick", "Pick Color", 2, ToolPickColor},
    {CommandLine, "Line", "line", "Draw Line", 0, ToolLine},
    {CommandFill, "Fill", "fill", "Flood Fill", 4, ToolFill},
    {CommandCircle, "Circle", "circle", "Draw Circle", 1, ToolCircle},
};

// The tool with this command number; nullptr when it names none.
constexpr const ToolRow* findTool(int id) {
    for (const ToolRow& row : ToolRows)
        if (row.id == id) return &row;
    return nullptr;
}

// The tool rows in tool-bar order, top to bottom.
inline constexpr auto ToolBarOrder = [] {
    std::array<const ToolRow*, std::size(ToolRows)> order{};
    for (const ToolRow& row : ToolRows) order[static_cast<std::size_t>(row.toolBarRow)] = &row;
    return order;
}();
