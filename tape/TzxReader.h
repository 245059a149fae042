#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "tape/TapeReader.h"

// The blocks of a .tzx that carry bytes, in order, read by libspectrum;
// nullopt when it cannot read the file.
std::optional<std::vector<ReadBlock>> tzxBlocks(std::span<const std::uint8_t> bytes);
