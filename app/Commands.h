#pragma once

#include "tools/CommandId.h"

// The menu bar, the tool bar and the shortcuts as tables: each row delivers
// its command number to the window's one dispatch.
struct MenuRow {
    int menu;          // index into MenuTitles
    const char* text;  // after the tab: the shortcut label; nullptr: a separator
    int id;
};

inline constexpr const char* MenuTitles[] = {"File", "View", "Draw"};

inline constexpr MenuRow MenuRows[] = {
    {0, "New\tCtrl+N", CommandNew},
    {0, "Open\tCtrl+O", CommandOpen},
    {0, "Import...\tCtrl+I", CommandImport},
    {0, "Paste Picture\tCtrl+V", CommandPastePicture},
    {0, "Save\tCtrl+S", CommandSave},
    {0, nullptr, -1},
    {0, "Quit\tCtrl+Q", CommandQuit},
    {1, "ZX", CommandViewZx},
    {1, "mrv", CommandViewIndexed},
    {1, nullptr, -1},
    {1, "Grid", CommandGrid},
    {2, "Undo\tCtrl+Z", CommandUndo},
    {2, nullptr, -1},
    {2, "Pen", CommandPen},
    {2, "Pick Color", CommandPickColor},
    {2, "Line", CommandLine},
    {2, "Fill", CommandFill},
    {2, "Circle", CommandCircle},
};

struct ToolButtonRow {
    int id;
    const char* icon;
    const char* toolTip;
};

// Top to bottom.
inline constexpr ToolButtonRow ToolButtonRows[] = {
    {CommandLine, ":/icons/line.svg", "Draw Line"},
    {CommandCircle, ":/icons/circle.svg", "Draw Circle"},
    {CommandPickColor, ":/icons/pick.svg", "Pick Color"},
    {CommandPen, ":/icons/pen.svg", "Pen Tool"},
    {CommandFill, ":/icons/fill.svg", "Flood Fill"},
    {CommandUndo, ":/icons/undo.svg", "Undo"},
};

struct ShortcutRow {
    const char* keys;
    int id;
};

inline constexpr ShortcutRow ShortcutRows[] = {
    {"Ctrl+O", CommandOpen}, {"Ctrl+S", CommandSave}, {"Ctrl+N", CommandNew},
    {"Ctrl+Q", CommandQuit}, {"Ctrl+Z", CommandUndo}, {"Ctrl+I", CommandImport},
    {"Ctrl+V", CommandPastePicture},
};
