#pragma once

#include <cstdint>
#include <span>

#include "formats/PictureCodec.h"

// A tape read by libspectrum, as a .tap or a .tzx.
// Every standard-speed block is checked; the data of the first CODE header
// of 768 bytes (attributes, as our own tapes hold them) or of 6912 bytes (a
// SCREEN$) gives the attributes.
enum TapeResult {
    TapeFound,
    TapeBadChecksum,  // a block's check byte is not the XOR of its flag and payload
    TapeTruncated,    // cut or damaged: libspectrum cannot read it, or a block is too short for flag and check byte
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

TapeAttributes attributesOfTape(std::span<const std::uint8_t> bytes, TapeForm form);
