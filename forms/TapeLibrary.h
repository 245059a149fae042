#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "tape/TapeBlock.h"

// What the tape files share of libspectrum, the Fuse emulator's format
// library: starting it, and its tape built from our blocks. libspectrum's
// own types stay in the files that use it, one per form. These files are
// built into the tape module alone (forms/TapeModule.h).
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

// The bytes of a file for libspectrum to read, with zeros after their end.
// Its readers (1.5) take some of a header's fields before they check that
// the file is long enough to hold them: a cut file then has them read as 0
// from memory of ours instead of from whatever lies after it. The file's
// own length is still size() - ReadPadding.
inline constexpr std::size_t ReadPadding = 64 * 1024;
std::vector<std::uint8_t> paddedCopy(std::span<const std::uint8_t> bytes);

// Whether libspectrum would take the bytes for a compressed file (gzip,
// bzip2, zip) and try to unpack them first: none of the forms we read is, and
// its bzip2 unpacking of a cut stream (1.5) never ends. Such bytes are refused.
bool looksCompressed(std::span<const std::uint8_t> padded, std::size_t length);

// The tape written in the form libspectrum numbers `form` (a libspectrum_id_t);
// empty when it fails.
std::vector<std::uint8_t> writtenTape(libspectrum_tape* tape, int form);

}  // namespace tapefile
