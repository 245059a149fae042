#pragma once

#include <cstdint>
#include <span>

#include "formats/PictureCodec.h"

// A ".tap" tape of standard ROM blocks: 16-bit little-endian length, flag,
// payload, check byte. The whole tape is checked; the data of the first CODE
// header of 768 bytes (attributes, as our own tapes hold them) or of 6912
// bytes (a SCREEN$) gives the attributes.
enum TapeResult {
    TapeFound,
    TapeBadChecksum,  // a block's check byte is not the XOR of its flag and payload
    TapeTruncated,    // a block runs past the end, or is too short for flag and check byte
    TapeNoPicture,    // whole, but no CODE block of 768 or 6912 bytes
};

struct TapeAttributes {
    TapeResult result = TapeNoPicture;
    CellBytes attributes{};
};

TapeAttributes attributesOfTape(std::span<const std::uint8_t> bytes);
