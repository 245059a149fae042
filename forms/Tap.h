#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <string>

#include "forms/FormFunctions.h"
#include "tape/TapeBlock.h"

// The .tap form, the one writer and reader of it in every edition:
//     length   16-bit little-endian, counting the block's flag and check byte
//     block    flag, payload, check byte
// and so on to the end of the file, nothing between. It is what libspectrum
// writes and reads, byte for byte.

// The tape as a .tap; empty when a block is too long for its length field.
std::vector<std::uint8_t> tapBytes(const tapeblock::Blocks& blocks);

// The blocks of a .tap as they are, sound or not (their check bytes are the
// reader's to judge); nullopt when the file ends inside a length or a block.
std::optional<tapeblock::Blocks> tapBlocks(std::span<const std::uint8_t> bytes);

// The .tap written whole or not at all.
[[nodiscard]] WriteResult writeTapFile(const tapeblock::Blocks& blocks, const std::string& name, const TapeOptions& options);
inline constexpr auto saveTapeFile = savePictureTape<writeTapFile>;
