/*
 * Has libspectrum parse a padded copy of a .tzx, then walks the tape and copies out the blocks
 * that carry bytes. Failure to parse gives nullopt, while a readable tape without such blocks
 * gives an empty vector.
 */
#include "tape/TzxReader.h"

#include <libspectrum.h>

#include "tape/Libspectrum.h"

namespace {

bool carriesBytes(libspectrum_tape_type type) {
    return type == LIBSPECTRUM_TAPE_BLOCK_ROM || type == LIBSPECTRUM_TAPE_BLOCK_TURBO || type == LIBSPECTRUM_TAPE_BLOCK_PURE_DATA;
}

}  // namespace

std::optional<std::vector<ReadBlock>> tzxBlocks(std::span<const std::uint8_t> bytes) {
    const tapefile::TapeHandle tape = tapefile::emptyTape();
    const std::vector<std::uint8_t> padded = tapefile::paddedCopy(bytes);
    // Input that looks compressed is refused before libspectrum reads it. The length passed leaves
    // out the padding.
    if (!tape || tapefile::looksCompressed(padded, bytes.size()) ||
        libspectrum_tape_read(tape.get(), padded.data(), bytes.size(), LIBSPECTRUM_ID_TAPE_TZX, nullptr) != LIBSPECTRUM_ERROR_NONE)
        return std::nullopt;
    std::vector<ReadBlock> blocks;
    libspectrum_tape_iterator it;
    for (auto* block = libspectrum_tape_iterator_init(&it, tape.get()); block; block = libspectrum_tape_iterator_next(&it)) {
        const libspectrum_tape_type type = libspectrum_tape_block_type(block);
        if (!carriesBytes(type)) continue;
        const libspectrum_byte* data = libspectrum_tape_block_data(block);
        // Turbo and pure data blocks get rom = false, so attributesOfBlocks skips their checksum.
        blocks.push_back({tapeblock::Block(data, data + libspectrum_tape_block_data_length(block)), type == LIBSPECTRUM_TAPE_BLOCK_ROM});
    }
    return blocks;
}
