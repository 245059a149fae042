/*
 * Checks for the tape module before writeFileSafely is called, then streams the sound into the
 * descriptor that it supplies.
 */
#include "forms/Wav.h"

#include "forms/TapeModule.h"

WriteResult writeWavFile(const tapeblock::Blocks& blocks, const std::string& name, const TapeOptions& options) {
    if (const WriteResult missing = tapemodule::moduleMissing(WriteResult{}); !missing) return missing;
    return writeFileSafely(name, [&](int fd, std::size_t& written) { return wavfile::writeWav(blocks, options.rate, fd, written); });
}
