#pragma once

// The window's commands: the numbers that menu items, tool-bar buttons and
// keyboard shortcuts share, delivered to the window's one dispatch.
// Choosing a drawing tool is none of them: the tools come from
// tools/ToolTable.h, their items end the Draw menu, their buttons begin the
// tool bar.
enum CommandId : int {
    CommandNew,
    CommandOpen,
    CommandSave,
    CommandQuit,
    CommandViewZx,
    CommandViewIndexed,
    CommandGrid,
    CommandUndo,
    CommandImport,
    CommandPastePicture,
    CommandCount,  // keep last: one more than the highest number
};

// The menu bar, the tool bar and the shortcuts as tables.
struct MenuRow {
    int menu;          // index into MenuTitles
    const char* text;  // after the tab: the shortcut label; nullptr: a separator
    int id;
};

inline constexpr const char* MenuTitles[] = {"File", "View", "Draw"};
inline constexpr int DrawMenu = 2;  // the tools' menu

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
};

// The build reads the `.icon = "..."` of each row for the icons it renders
// (app/gui.cmake), so keep a row's fields named.
struct ToolButtonRow {
    int id;
    const char* icon;  // resources/icons/ICON.svg
    const char* toolTip;
};

// Below the tools' buttons, top to bottom.
inline constexpr ToolButtonRow CommandButtonRows[] = {
    {.id = CommandUndo, .icon = "undo", .toolTip = "Undo"},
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
