#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "tape/TapeBlock.h"

// What the tape files share of libspectrum, the Fuse emulator's format
// library: starting it, and its tape built from our blocks. libspectrum's
// own types stay in the files that use it, one per form.
struct libspectrum_tape;

namespace tapefile {

// Starts libspectrum once; its complaints are not printed (ours carry the
// file's name and say what failed). False when it does not start.
bool libspectrumReady();

struct TapeFree {
    void operator()(libspectrum_tape* tape) const;
};
using TapeHandle = std::unique_ptr<libspectrum_tape, TapeFree>;

// An empty tape, null when libspectrum cannot start.
TapeHandle emptyTape();

// Appends the blocks as standard-speed ROM blocks, each followed by the
// second of silence the ROM's SAVE leaves.
void appendRomBlocks(libspectrum_tape* tape, const tapeblock::Blocks& blocks);

// The blocks as a tape, null when libspectrum cannot start.
TapeHandle tapeOfBlocks(const tapeblock::Blocks& blocks);

// The tape written in the form libspectrum numbers `form` (a libspectrum_id_t);
// empty when it fails.
std::vector<std::uint8_t> writtenTape(libspectrum_tape* tape, int form);

}  // namespace tapefile
