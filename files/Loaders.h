#pragma once

#include <optional>
#include <string>

#include "files/FileMessage.h"

struct Picture;

using LoadFunction = std::optional<FileMessage> (*)(Picture&, const std::string&);

// Each reads the whole file before it touches the picture; on failure the
// picture is as it was and the message says why. The caller redraws.
[[nodiscard]] std::optional<FileMessage> loadIndexedFile(Picture& picture, const std::string& name);
[[nodiscard]] std::optional<FileMessage> loadAttributeFile(Picture& picture, const std::string& name);
