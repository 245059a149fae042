/*
 * Turns the picture's cells into a file of one byte a cell and back, deriving the attributes again
 * on loading because the file holds only indices.
 */
#include "forms/Mrv.h"

#include <algorithm>

#include "model/Palette.h"

CellBytes encodeIndexed(const Picture& picture) { return picture.cells; }

bool decodeIndexed(Picture& picture, std::span<const std::uint8_t, zx::CellCount> bytes) {
    // Checked in a pass of its own before anything is written: a bad byte in the last cell would
    // otherwise turn up after 767 cells had changed.
    if (std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b >= palette::SlotCount; }))
        return false;
    for (std::size_t k = 0; k < zx::CellCount; ++k) {
        picture.attributes()[k] = palette::attributeOf(bytes[k]);
        picture.cells[k] = bytes[k];
    }
    return true;
}

std::optional<FileMessage> loadIndexedFile(Picture& picture, const std::string& name) {
    const PictureFileRead read = readPictureFile(name);
    if (!read.bytes) return read.failure;
    if (!decodeIndexed(picture, *read.bytes)) return messageNaming("File format", "not an indexed picture:", name);
    return std::nullopt;
}

WriteResult saveIndexedFile(const SaveSource& source, const std::string& name) {
    return writeFileSafely(name, encodeIndexed(source.picture));
}
