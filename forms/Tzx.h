#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "forms/FormFunctions.h"
#include "tape/TapeBlock.h"
#include "tape/TapeReader.h"

// The tape as a .tzx, written by libspectrum: the archive-info block (the
// title, the author where given, the origin), then the blocks as
// standard-speed data blocks. Empty when libspectrum fails.
std::vector<std::uint8_t> tzxBytes(const tapeblock::Blocks& blocks, const TapeLabel& label);

// The blocks of a .tzx that carry bytes, in order, read by libspectrum;
// nullopt when it cannot read the file.
std::optional<std::vector<ReadBlock>> tzxBlocks(std::span<const std::uint8_t> bytes);

// The .tzx written whole or not at all; its label's title, when empty, is
// the file's name without folder and extension. Without the tape module
// nothing is written and the result says why.
[[nodiscard]] WriteResult writeTzxFile(const tapeblock::Blocks& blocks, const std::string& name, const TapeOptions& options);
inline constexpr auto saveTzxFile = savePictureTape<writeTzxFile>;
