/*
 * Converts a picture to and from its 768-byte forms in memory. The encoders copy one array out;
 * the decoders write both the attributes and the cell indices, so that the two keep matching
 * wherever the palette knows the byte.
 */
#include "formats/PictureCodec.h"

#include <algorithm>
#include <cstring>

#include "model/Palette.h"

CellBytes encodeIndexed(const Picture& picture) { return picture.cells; }

CellBytes encodeAttributes(const Picture& picture) {
    CellBytes bytes;
    std::memcpy(bytes.data(), picture.attributes(), bytes.size());
    return bytes;
}

bool decodeIndexed(Picture& picture, std::span<const std::uint8_t, zx::CellCount> bytes) {
    // The whole input is checked before the first write. A single loop that checked as it stored
    // would leave a half-changed picture when a bad byte came late.
    if (std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b >= palette::SlotCount; }))
        return false;
    for (std::size_t k = 0; k < zx::CellCount; ++k) {
        picture.attributes()[k] = palette::attributeOf(bytes[k]);
        picture.cells[k] = bytes[k];
    }
    return true;
}

void decodeAttributes(Picture& picture, std::span<const std::uint8_t, zx::CellCount> bytes) {
    for (std::size_t k = 0; k < zx::CellCount; ++k) {
        picture.attributes()[k] = bytes[k];
        if (const auto index = palette::indexOfAttribute(bytes[k])) picture.cells[k] = static_cast<std::uint8_t>(*index);
    }
}
