#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "files/FileMessage.h"
#include "forms/FormFunctions.h"
#include "tape/TapeReader.h"

struct Picture;

// A picture read off a tape file, a .tap or a .tzx: the first CODE block of
// 768 or 6912 bytes (tape/TapeReader.h).
TapeAttributes attributesOfTape(std::span<const std::uint8_t> bytes, TapeForm form);

// The attributes of the named tape, or the message that says why not: a
// .tzx in the words of the field's files, a .tap in its own.
AttributesRead readTapeAttributes(const std::string& name, TapeForm form);

// Loads the attributes exactly as an attribute file is loaded; on failure
// the picture is as it was. The caller redraws.
[[nodiscard]] std::optional<FileMessage> loadTapeFile(Picture& picture, const std::string& name, TapeForm form);
template <TapeForm form>
[[nodiscard]] std::optional<FileMessage> loadTape(Picture& picture, const std::string& name) {
    return loadTapeFile(picture, name, form);
}
