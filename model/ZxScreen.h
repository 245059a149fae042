#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The ZX Spectrum display as the picture uses it: 32 x 24 character cells of
// 8 x 8 pixels, a 6144-byte bitmap followed by 768 attribute bytes.
namespace zx {

inline constexpr int Columns = 32;
inline constexpr int Rows = 24;
inline constexpr std::size_t CellCount = Columns * Rows;    // 768
inline constexpr std::size_t BitmapSize = 6144;             // 192 rows of 32 bytes
inline constexpr std::size_t ScreenSize = BitmapSize + CellCount;  // 6912
inline constexpr std::size_t AttributeStart = BitmapSize;
inline constexpr int PixelRows = 192;

// Attribute byte: bit 7 flash, bit 6 bright, bits 5..3 paper, bits 2..0 ink.
inline constexpr std::uint8_t FlashBit = 0x80;
inline constexpr std::uint8_t BrightBit = 0x40;
constexpr int inkOf(std::uint8_t attribute) { return attribute & 7; }
constexpr int paperOf(std::uint8_t attribute) { return (attribute >> 3) & 7; }

// Offset in the bitmap of pixel row y (0..191), byte column x (0..31):
// bits 12..11 the screen third, 10..8 the pixel line in the character row,
// 7..5 the character row within the third, 4..0 the column.
constexpr std::size_t screenOffset(int y, int x) {
    return static_cast<std::size_t>(((y & 0xC0) << 5) | ((y & 7) << 8) | ((y & 0x38) << 2) | x);
}

constexpr bool insideGrid(int x, int y) { return x >= 0 && x < Columns && y >= 0 && y < Rows; }
constexpr std::size_t cellOffset(int x, int y) { return static_cast<std::size_t>(y * Columns + x); }

}  // namespace zx

// One byte a cell in cell order: the picture's palette indices, or its
// attribute bytes (ZX address 22528 on).
using CellBytes = std::array<std::uint8_t, zx::CellCount>;
