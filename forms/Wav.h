#pragma once

#include <cstddef>

#include <string>

#include "forms/FormFunctions.h"
#include "tape/TapeBlock.h"

// The tape as a sound a Spectrum loads from its EAR socket: a mono 8-bit PCM
// WAV written by libsndfile, its edges from libspectrum's (the timings of the
// ROM's SAVE). It starts with a short silence and ends the last block's pause
// with an edge, so that a tape reader sees the first block begin and the
// last one end.
namespace wavfile {

// Writes the WAV into the file open on fd from its first byte on, a
// stretch at a time (a tape's sound is minutes long); `written` is how
// many bytes reached the file. False on a failed write or when a library
// fails, with errno saying why where the system knows.
[[nodiscard]] bool writeWav(const tapeblock::Blocks& blocks, int rate, int fd, std::size_t& written);

}  // namespace wavfile

// The .wav written whole or not at all, at the options' rate. Without the
// tape module nothing is written and the result says why.
[[nodiscard]] WriteResult writeWavFile(const tapeblock::Blocks& blocks, const std::string& name, const TapeOptions& options);
inline constexpr auto saveWavFile = savePictureTape<writeWavFile>;
