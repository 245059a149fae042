#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "formats/PictureCodec.h"

// A ".scr" screen file: the 6912-byte ZX display, bitmap then attributes.
// Only the attribute area is taken; the bitmap is ignored.
std::optional<CellBytes> attributesOfScreen(std::span<const std::uint8_t> bytes);  // nullopt unless 6912 bytes
