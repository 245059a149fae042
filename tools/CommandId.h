#pragma once

// The numbers that menu items, tool-bar buttons and keyboard shortcuts share.
// The drawing tools among them are those of tools/ToolTable.h.
enum CommandId : int {
    CommandNew = 0,
    CommandOpen = 1,
    CommandSave = 2,
    CommandQuit = 3,
    CommandViewZx = 4,
    CommandViewIndexed = 5,
    CommandGrid = 6,
    CommandUnused = 7,  // no item carries it
    CommandPen = 8,
    CommandPickColor = 9,
    CommandLine = 10,
    CommandFill = 11,
    CommandCircle = 12,
    CommandUndo = 13,
    CommandImport = 14,
    CommandPastePicture = 15,
    CommandCount,  // keep last: one more than the highest number
};
