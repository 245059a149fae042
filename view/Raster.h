#pragma once

#include "view/RgbImage.h"

// A drawing target: a buffer of width x height pixels, row after row.
struct Raster {
    Pixel* pixels;
    int width;
    int height;

    static Raster of(RgbImage& image) { return {image.pixels.data(), RgbImage::Width, RgbImage::Height}; }
};

// Every primitive clips to the target; none touches a pixel outside it.

// Columns x..x+w-1 of rows y..y+h-1.
void fillBox(Raster target, int x, int y, int w, int h, Pixel color);
// A one-pixel frame inside that area: rows y and y+h-1 in full, columns x and
// x+w-1 between them.
void outlineBox(Raster target, int x, int y, int w, int h, Pixel color);
