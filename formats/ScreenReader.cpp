/*
 * Cuts the attribute area out of a screen dump, after an exact size check that keeps the copy
 * inside the input.
 */
#include "formats/ScreenReader.h"

#include <algorithm>

std::optional<CellBytes> attributesOfScreen(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != zx::ScreenSize) return std::nullopt;
    CellBytes attributes;
    std::copy_n(bytes.begin() + zx::AttributeStart, zx::CellCount, attributes.begin());
    return attributes;
}
