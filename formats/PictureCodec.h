#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "model/Picture.h"

// The two 768-byte forms of a picture, one byte per cell in cell order:
// palette indices (.mrv) and ZX attribute bytes (.atr, ZX address 22528 on).
// Codecs work on memory; the callers read and write the files.
using CellBytes = std::array<std::uint8_t, zx::CellCount>;

CellBytes encodeIndexed(const Picture& picture);
CellBytes encodeAttributes(const Picture& picture);

// Byte 72 names the never-set slot (attribute 0); 73..255 name no slot, and
// a file holding any of them is refused with the picture left untouched.
[[nodiscard]] bool decodeIndexed(Picture& picture, std::span<const std::uint8_t, zx::CellCount> bytes);

// Every byte is kept as the cell's attribute. A byte that is a palette
// attribute also sets the cell's index; any other leaves the index as it was.
void decodeAttributes(Picture& picture, std::span<const std::uint8_t, zx::CellCount> bytes);
