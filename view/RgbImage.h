#pragma once

#include <array>
#include <cstdint>

#include "model/Palette.h"
#include "model/ZxScreen.h"
#include "view/CellPixels.h"

// Pixels are 32-bit 0xFFRRGGBB words, the order the screen takes them in, so
// showing an image is a copy rather than a conversion.
using Pixel = std::uint32_t;

constexpr Pixel pixelOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return 0xFF000000u | Pixel{red} << 16 | Pixel{green} << 8 | Pixel{blue};
}
constexpr Pixel pixelOf(palette::Rgb c) { return pixelOf(c.red, c.green, c.blue); }
constexpr std::uint8_t redOf(Pixel p) { return static_cast<std::uint8_t>(p >> 16); }
constexpr std::uint8_t greenOf(Pixel p) { return static_cast<std::uint8_t>(p >> 8); }
constexpr std::uint8_t blueOf(Pixel p) { return static_cast<std::uint8_t>(p); }

inline constexpr Pixel Black = pixelOf(0, 0, 0);
inline constexpr Pixel White = pixelOf(255, 255, 255);

// A 512 x 384 image, rows top to bottom, each pixel left to right: the
// picture's cells at CellPixels a side.
struct RgbImage {
    static constexpr int Width = zx::Columns * CellPixels;
    static constexpr int Height = zx::Rows * CellPixels;
    std::array<Pixel, Width * Height> pixels;

    explicit RgbImage(Pixel fill) { pixels.fill(fill); }
    Pixel at(int x, int y) const { return pixels[static_cast<std::size_t>(y * Width + x)]; }
    Pixel* row(int y) { return pixels.data() + y * Width; }
    const Pixel* row(int y) const { return pixels.data() + y * Width; }
};
