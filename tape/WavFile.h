#pragma once

#include <cstddef>

#include "tape/TapeBlock.h"

// The tape as a sound a Spectrum loads from its EAR socket: a mono 8-bit PCM
// WAV written by libsndfile, its edges from libspectrum's (the timings of the
// ROM's SAVE). It starts with a short silence and ends the last block's pause
// with an edge, so that a tape reader sees the first block begin and the
// last one end.
namespace wavfile {

inline constexpr int MinRate = 8000, DefaultRate = 44100, MaxRate = 192000;  // samples a second

// Writes the WAV into the file open on fd from its first byte on, a
// stretch at a time (a tape's sound is minutes long); `written` is how
// many bytes reached the file. False on a failed write or when a library
// fails, with errno saying why where the system knows.
[[nodiscard]] bool writeWav(const tapeblock::Blocks& blocks, int rate, int fd, std::size_t& written);

}  // namespace wavfile
