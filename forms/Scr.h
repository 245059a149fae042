#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "forms/FormFunctions.h"
#include "model/ZxScreen.h"

// A ".scr" screen file: the 6912-byte ZX display, bitmap then attributes.
// Only the attribute area is taken; the bitmap is ignored.
std::optional<CellBytes> attributesOfScreen(std::span<const std::uint8_t> bytes);  // nullopt unless 6912 bytes

// The attributes of the named screen, or the message that says why not.
AttributesRead readScreenAttributes(const std::string& name);
// Loads them exactly as an attribute file is loaded; on failure the picture
// is as it was. The caller redraws.
[[nodiscard]] std::optional<FileMessage> loadScreenFile(Picture& picture, const std::string& name);
// The picture's whole screen, bitmap and attributes.
[[nodiscard]] WriteResult saveScreenFile(const SaveSource& source, const std::string& name);
