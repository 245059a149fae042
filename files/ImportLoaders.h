#pragma once

#include <optional>
#include <string>

#include "files/FileMessage.h"
#include "formats/PictureCodec.h"
#include "tape/SnapshotScreen.h"
#include "tape/TapeReader.h"

struct Picture;

// The attribute bytes of a screen, tape or snapshot file, or the message that says why not.
struct AttributesRead {
    std::optional<CellBytes> attributes;
    FileMessage failure;
};
AttributesRead readScreenAttributes(const std::string& name);
AttributesRead readTapeAttributes(const std::string& name, TapeForm form);
AttributesRead readSnapshotAttributes(const std::string& name, SnapshotForm form);

// Each loads the attributes exactly as an attribute file is loaded: every
// byte kept, the cell's index set where the byte is a palette attribute.
// On failure the picture is as it was. The caller redraws.
[[nodiscard]] std::optional<FileMessage> loadScreenFile(Picture& picture, const std::string& name);
[[nodiscard]] std::optional<FileMessage> loadTapeFile(Picture& picture, const std::string& name, TapeForm form);
[[nodiscard]] std::optional<FileMessage> loadSnapshotFile(Picture& picture, const std::string& name, SnapshotForm form);
