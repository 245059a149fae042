#pragma once

#include <gtest/gtest.h>
#include <libspectrum.h>

#include <cstdint>
#include <vector>

// Every block libspectrum, the Fuse emulator's own format library, finds in
// a .tap: flag, payload, check byte. Each must be a standard ROM block.
inline std::vector<std::vector<std::uint8_t>> libspectrumBlocks(const std::vector<std::uint8_t>& tap) {
    static const bool initialised = libspectrum_init() == LIBSPECTRUM_ERROR_NONE;
    EXPECT_TRUE(initialised);
    std::vector<std::vector<std::uint8_t>> blocks;
    libspectrum_tape* tape = libspectrum_tape_alloc();
    EXPECT_EQ(libspectrum_tape_read(tape, tap.data(), tap.size(), LIBSPECTRUM_ID_TAPE_TAP, nullptr), LIBSPECTRUM_ERROR_NONE);
    libspectrum_tape_iterator it;
    for (auto* block = libspectrum_tape_iterator_init(&it, tape); block; block = libspectrum_tape_iterator_next(&it)) {
        EXPECT_EQ(libspectrum_tape_block_type(block), LIBSPECTRUM_TAPE_BLOCK_ROM);
        const auto* data = libspectrum_tape_block_data(block);
        blocks.emplace_back(data, data + libspectrum_tape_block_data_length(block));
    }
    libspectrum_tape_free(tape);
    return blocks;
}
