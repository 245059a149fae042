#pragma once

#include <array>
#include <string_view>

#include "files/Loaders.h"
#include "files/Writers.h"

// One entry of a file dialog's list: the description it shows (which names
// its pattern) and the pattern that filters the listing.
struct FilterRow {
    std::string_view description;
    std::string_view pattern;
};

struct OpenRow {
    FilterRow filter;
    std::optional<FileMessage> (*load)(Picture&, const std::string&);
};

struct SaveRow {
    FilterRow filter;
    std::string_view extension;  // forced onto the name, lower case, no dot
    bool (*write)(const SaveSource&, const std::string&);
};

// The pattern chosen in the dialog, not the name typed, decides the form.
inline constexpr std::array<OpenRow, 2> OpenFilter = {{
    {{"mrv indexed(*.mrv)", "*.mrv"}, loadIndexedFile},
    {{"ZX attributes(*.atr)", "*.atr"}, loadAttributeFile},
}};

inline constexpr std::array<SaveRow, 6> SaveFilter = {{
    {{"mrv indexed (*.mrv)", "*.mrv"}, "mrv", saveIndexedFile},
    {{"ZX attributes(*.atr)", "*.atr"}, "atr", saveAttributeFile},
    {{"ZX 6912 screen(*.scr)", "*.scr"}, "scr", saveScreenFile},
    {{"Bitmap image(*.bmp)", "*.bmp"}, "bmp", saveBmpFile},
    {{"Portable Network Graphics(*.png)", "*.png"}, "png", savePngFile},
    {{"ZX tape(*.tap)", "*.tap"}, "tap", saveTapeFile},
}};
