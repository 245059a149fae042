#pragma once

#include <cstdint>
#include <span>

#include "formats/PictureCodec.h"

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
