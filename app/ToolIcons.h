#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include <QIcon>
#include <QImage>

// The tool-bar icons, rendered from their SVGs at build time at 16, 24 and 32
// pixels (1x, 1.5x and 2x screens) and compiled in as pixels: the first paint
// then takes each from memory, with no SVG to render and no PNG to decode.
struct ToolIconPixels {
    const char* name;  // resources/icons/NAME.svg
    int size;          // the square it was fitted in
    int width;
    int height;
    const std::uint32_t* pixels;  // premultiplied ARGB32, rows top first
};

// Made by the build (app/RasterizeIcons.cpp), one row an icon and size.
extern const ToolIconPixels ToolIconTable[];
extern const std::size_t ToolIconCount;

// The icon of that name at that size, over the compiled-in pixels; a null
// image when the build made none.
QImage toolIconImage(const char* name, int size);
// The icon for the 16-pixel button at the primary screen's density.
QIcon toolIcon(const char* name);
