#pragma once

#include <cstdint>
#include <vector>

#include "tape/TapeBlock.h"

// The tape as a .tap, written by libspectrum: each block after its length
// (16-bit little-endian, counting the flag and the check byte). Empty when
// libspectrum fails.
std::vector<std::uint8_t> tapBytes(const tapeblock::Blocks& blocks);
