/*
 * Moves the 768 attribute bytes between picture, memory and file. Loading goes through a read
 * result that holds either the bytes or a message, and the picture changes only once the bytes are
 * there. Attributes read from other kinds of file take the same last step, so they behave alike.
 */
#include "forms/Atr.h"

#include <cstring>

#include "model/Palette.h"

CellBytes encodeAttributes(const Picture& picture) {
    CellBytes bytes;
    // Fills the whole array, which starts uninitialised; picture.attributes() must offer at least
    // 768 bytes.
    std::memcpy(bytes.data(), picture.attributes(), bytes.size());
    return bytes;
}

void decodeAttributes(Picture& picture, std::span<const std::uint8_t, zx::CellCount> bytes) {
    for (std::size_t k = 0; k < zx::CellCount; ++k) {
        picture.attributes()[k] = bytes[k];
        // Cell and attribute can differ after this: a byte outside the palette is stored above,
        // while the cell keeps the index it had before the load.
        if (const auto index = palette::indexOfAttribute(bytes[k])) picture.cells[k] = static_cast<std::uint8_t>(*index);
    }
}

std::optional<FileMessage> loadAttributeFile(Picture& picture, const std::string& name) {
    const PictureFileRead read = readPictureFile(name);
    if (!read.bytes) return read.failure;
    decodeAttributes(picture, *read.bytes);
    return std::nullopt;
}

WriteResult saveAttributeFile(const SaveSource& source, const std::string& name) {
    return writeFileSafely(name, encodeAttributes(source.picture));
}

std::optional<FileMessage> loadAttributes(Picture& picture, const AttributesRead& read) {
    if (!read.attributes) return read.failure;
    decodeAttributes(picture, *read.attributes);
    return std::nullopt;
}
