#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "files/FileIo.h"
#include "forms/FormFunctions.h"
#include "model/Picture.h"

// The .atr form: the 768 ZX attribute bytes of the screen, one a cell in
// cell order, as they stand from address 22528 on.
CellBytes encodeAttributes(const Picture& picture);

// Every byte is kept as the cell's attribute. A byte that is a palette
// attribute also sets the cell's index; any other leaves the index as it
// was. Screens, tapes and snapshots are taken in this way too.
void decodeAttributes(Picture& picture, std::span<const std::uint8_t, zx::CellCount> bytes);

// The whole file is read before the picture is touched; on failure the
// picture is as it was and the message says why. The caller redraws.
[[nodiscard]] std::optional<FileMessage> loadAttributeFile(Picture& picture, const std::string& name);
[[nodiscard]] WriteResult saveAttributeFile(const SaveSource& source, const std::string& name);

// The attributes read from a screen, tape or snapshot set in the picture
// as an attribute file's; else the message that said why not.
[[nodiscard]] std::optional<FileMessage> loadAttributes(Picture& picture, const AttributesRead& read);
