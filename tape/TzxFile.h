#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tape/TapeBlock.h"

// What a .tzx says of itself in its archive-info block.
struct TapeLabel {
    std::string title;   // empty: the file's name without folder and extension
    std::string author;  // empty: none
};

// The tape as a .tzx, written by libspectrum: the archive-info block (the
// title, the author where given, the origin), then the blocks as
// standard-speed data blocks. Empty when libspectrum fails.
std::vector<std::uint8_t> tzxBytes(const tapeblock::Blocks& blocks, const TapeLabel& label);
