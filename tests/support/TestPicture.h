/*
 * Gives import tests a picture they can paint pixel by pixel and hand over as a view, with helpers
 * for the options going in and the cell indices coming out. The bytes start at zero, and the view
 * reads them in place, so it sees later changes and must not outlive the picture.
 */
#pragma once

// Small pictures the import tests make, their options and the count of a
// palette index among the cells.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/ConvertPicture.h"

// An RGB picture we own, with a view of it for the import.
struct TestPicture {
    int width, height;
    imaging::PixelLayout layout = imaging::PixelRgb;
    std::vector<std::uint8_t> bytes;

    TestPicture(int w, int h, imaging::PixelLayout l = imaging::PixelRgb)
        : width(w), height(h), layout(l), bytes(static_cast<std::size_t>(w * h * imaging::channelOffsets(l).bytesPerPixel)) {}
    // Coordinates are not checked, so x and y must lie inside the picture. In a 4-wide RGB
    // picture, (1, 2) starts at byte (2 * 4 + 1) * 3 = 27. The alpha argument is dropped when the
    // layout has no alpha channel.
    void set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        const imaging::ChannelOffsets o = imaging::channelOffsets(layout);
        std::uint8_t* p = bytes.data() + (y * width + x) * o.bytesPerPixel;
        p[o.red] = r;
        p[o.green] = g;
        p[o.blue] = b;
        if (o.alpha >= 0) p[o.alpha] = a;
    }
    void fill(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) set(x, y, r, g, b, a);
    }
    imaging::Srgb8Image view() const {
        return {bytes.data(), width, height, static_cast<std::ptrdiff_t>(width * imaging::channelOffsets(layout).bytesPerPixel), layout};
    }
};

inline imaging::ImportOptions options(imaging::MatchTerms match, imaging::FitMode fit = imaging::FitCrop, imaging::DitherMode dither = imaging::DitherNone) {
    imaging::ImportOptions o;
    o.match = match;
    o.fit = fit;
    o.dither = dither;
    return o;
}

inline int countOf(const imaging::CellIndices& cells, int index) { return static_cast<int>(std::count(cells.begin(), cells.end(), index)); }
