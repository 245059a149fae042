/*
 * Loads only the attributes of a screen file, dropping its pixel bytes, but saves the picture's
 * whole screen.
 */
#include "forms/Scr.h"

#include <algorithm>

#include "forms/Atr.h"
#include "model/Picture.h"

// The exact size check keeps the copy in range: 6144 bytes of pixels come first, then 768
// attributes, 6912 in all.
std::optional<CellBytes> attributesOfScreen(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != zx::ScreenSize) return std::nullopt;
    CellBytes attributes;
    std::copy_n(bytes.begin() + zx::AttributeStart, zx::CellCount, attributes.begin());
    return attributes;
}

AttributesRead readScreenAttributes(const std::string& name) {
    // Built before reading because it serves twice: readWholeFile takes it, and the last return
    // uses it when the bytes read are not exactly a screen.
    const FileMessage wrongSize = messageNaming("File size", "not a 6912-byte screen:", name);
    const WholeFileRead file = readWholeFile(name, zx::ScreenSize, wrongSize);
    if (!file.bytes) return {std::nullopt, file.failure};
    if (const auto attributes = attributesOfScreen(*file.bytes)) return {*attributes, {}};
    return {std::nullopt, wrongSize};
}

std::optional<FileMessage> loadScreenFile(Picture& picture, const std::string& name) {
    return loadAttributes(picture, readScreenAttributes(name));
}

WriteResult saveScreenFile(const SaveSource& source, const std::string& name) {
    return writeFileSafely(name, source.picture.screen);
}
