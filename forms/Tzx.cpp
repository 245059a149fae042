/*
 * Gives the label a title if it has none, then writes the tape only once tzxBytes has returned it
 * complete in memory.
 */
#include "forms/Tzx.h"

#include "files/FileNames.h"
#include "forms/TapeModule.h"

WriteResult writeTzxFile(const tapeblock::Blocks& blocks, const std::string& name, const TapeOptions& options) {
    TapeLabel label = options.label;
    if (label.title.empty()) label.title = bareName(name);
    const std::vector<std::uint8_t> bytes = tzxBytes(blocks, label);
    if (bytes.empty()) return tapemodule::moduleMissing({WriteEncodingFailed});
    return writeFileSafely(name, bytes);
}
