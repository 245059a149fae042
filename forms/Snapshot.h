#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "forms/FormFunctions.h"
#include "model/ZxScreen.h"

// The screen a Spectrum showed when an emulator took its snapshot (.z80,
// .sna, .szx, read by libspectrum): bank 5's, or bank 7's where a 128K's
// paging register shows the shadow screen. Its attributes are taken.
enum SnapshotResult {
    SnapshotFound,
    SnapshotDamaged,   // cut, damaged or not a snapshot libspectrum knows
    SnapshotNoScreen,  // whole, but without the page of the screen it shows
};

struct SnapshotAttributes {
    SnapshotResult result = SnapshotDamaged;
    CellBytes attributes{};
};

enum SnapshotForm {
    SnapshotFormZ80,
    SnapshotFormSna,
    SnapshotFormSzx,
};

SnapshotAttributes attributesOfSnapshot(std::span<const std::uint8_t> bytes, SnapshotForm form);

// The attributes of the named snapshot, or the message that says why not.
AttributesRead readSnapshotAttributes(const std::string& name, SnapshotForm form);
// Loads them exactly as an attribute file is loaded; on failure the picture
// is as it was. The caller redraws.
[[nodiscard]] std::optional<FileMessage> loadSnapshotFile(Picture& picture, const std::string& name, SnapshotForm form);
template <SnapshotForm form>
[[nodiscard]] std::optional<FileMessage> loadSnapshot(Picture& picture, const std::string& name) {
    return loadSnapshotFile(picture, name, form);
}
