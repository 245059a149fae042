// libFuzzer target for the readers of imported files that work on bytes:
// tapes, snapshots, screens and EXIF blocks. Any bytes, any size.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <span>

#include "FuzzCheck.h"
#include "forms/Exif.h"
#include "forms/Scr.h"
#include "forms/Snapshot.h"
#include "forms/TapeImport.h"
#include "forms/TapeModule.h"
#include "tape/PictureTape.h"

namespace {

using fuzzing::check;

}  // namespace

// The tape and snapshot readers are the tape module's: without it every
// input would only be refused.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    check(tapemodule::loadSpectrumModule().empty());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    check(attributesOfScreen(bytes).has_value() == (size == zx::ScreenSize));
    const TapeAttributes tzx = attributesOfTape(bytes, TapeFormTzx);
    check(tzx.result >= TapeFound && tzx.result <= TapeNoPicture);
    const TapeAttributes tape = attributesOfTape(bytes, TapeFormTap);
    check(tape.result >= TapeFound && tape.result <= TapeNoPicture);
    if (tape.result == TapeFound) {
        bool seen = false;
        for (std::size_t at = 0; at + zx::CellCount <= size && !seen; ++at)
            seen = std::equal(tape.attributes.begin(), tape.attributes.end(), data + at);
        check(seen);  // the attributes are bytes of the tape
    }
    // A snapshot in each form.
    for (const SnapshotForm form : {SnapshotFormZ80, SnapshotFormSna, SnapshotFormSzx}) {
        const SnapshotResult result = attributesOfSnapshot(bytes, form).result;
        check(result >= SnapshotFound && result <= SnapshotNoScreen);
    }
    const int orientation = decode::exifOrientation(data, size);
    check(orientation >= 1 && orientation <= 8);
    return 0;
}
