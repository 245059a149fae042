#pragma once

#include <string>
#include <string_view>

#include "forms/FormFunctions.h"
#include "tools/ToolTable.h"

// The tables the page builds its window from, as one JSON text: the menus,
// shortcuts and tool bar of the desktop window, the tools, the palette, the
// Open, Save and Import forms and the import choices. The page lists nothing
// of its own.
std::string pageTables();

// One line of the page's Save dialog: the desktop's forms in their order,
// then the converter's source forms.
struct PageSaveRow {
    std::string_view text;
    std::string_view extension;
    int desktopSlot;  // the line of the desktop's Save dialog; -1 for a source form
    SaveFunction write;
};

// The row'th line, or nullptr past the last.
const PageSaveRow* pageSaveRow(int row);

// The page's number of a tool: its row of the tool table after the window's
// command numbers; and the row a number names, or nullptr.
int pageToolId(std::size_t row);
const ToolRow* pageToolRow(int id);
