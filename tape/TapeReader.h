#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/ZxScreen.h"
#include "tape/TapeBlock.h"

// A tape read as a .tap (forms/Tap) or a .tzx (by libspectrum, forms/Tzx).
// Every standard-speed block is checked; the data of the first CODE header
// of 768 bytes (attributes, as our own tapes hold them) or of 6912 bytes (a
// SCREEN$) gives the attributes.
enum TapeResult {
    TapeFound,
    TapeBadChecksum,  // a block's check byte is not the XOR of its flag and payload
    TapeTruncated,    // cut or damaged: its form cannot be read, or a block is too short for flag and check byte
    TapeNoPicture,    // whole, but no CODE block of 768 or 6912 bytes
};

enum TapeForm {
    TapeFormTap,
    TapeFormTzx,
};

struct TapeAttributes {
    TapeResult result = TapeNoPicture;
    CellBytes attributes{};
};

// A block of a tape that carries bytes (flag, payload, check byte), and
// whether the ROM's loader reads it: other loaders' turbo blocks need not
// end in an XOR.
struct ReadBlock {
    tapeblock::Block bytes;
    bool rom = true;
};

// The attributes of a tape's blocks in order.
TapeAttributes attributesOfBlocks(std::span<const ReadBlock> blocks);
