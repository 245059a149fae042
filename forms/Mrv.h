#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "files/FileIo.h"
#include "forms/FormFunctions.h"
#include "model/Picture.h"

// The .mrv form: 768 bytes, one a cell in cell order, each the palette
// index 0..71 of the cell's mix.
CellBytes encodeIndexed(const Picture& picture);

// Byte 72 names the never-set slot (attribute 0); 73..255 name no slot, and
// a file holding any of them is refused with the picture left untouched.
[[nodiscard]] bool decodeIndexed(Picture& picture, std::span<const std::uint8_t, zx::CellCount> bytes);

// The whole file is read before the picture is touched; on failure the
// picture is as it was and the message says why. The caller redraws.
[[nodiscard]] std::optional<FileMessage> loadIndexedFile(Picture& picture, const std::string& name);
[[nodiscard]] WriteResult saveIndexedFile(const SaveSource& source, const std::string& name);
