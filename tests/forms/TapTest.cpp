// The .tap form, byte for byte as libspectrum writes the same blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/Atr.h"
#include "forms/FormFunctions.h"
#include "forms/Tap.h"
#include "forms/Tzx.h"
#include "forms/Wav.h"
#include "support/TapeBlocksRead.h"
#include "support/TapeForms.h"

// Our .tap is libspectrum's: the same blocks given to libspectrum_tape_write
// as ROM blocks come out as the same bytes, and our reader gives the blocks
// back from them.
TEST_F(TapeFormsTest, TapIsWhatLibspectrumWrites) {
    const TapeCase tapes[] = {
        Tapes[0],
        {"48K animation",
         [] {
             std::vector<CellBytes> frames = bankedFrames();
             frames.resize(20);
             return buildAnimationTape(frames, {25, true, SpectrumModel48K}).blocks;
         }},
        Tapes[1],
    };
    ASSERT_EQ(libspectrum_init(), LIBSPECTRUM_ERROR_NONE);
    for (const TapeCase& tape : tapes) {
        const tapeblock::Blocks blocks = tape.blocks();
        ASSERT_GT(blocks.size(), 1u) << tape.name;
        libspectrum_tape* theirs = libspectrum_tape_alloc();
        for (const tapeblock::Block& bytes : blocks) {
            libspectrum_tape_block* block = libspectrum_tape_block_alloc(LIBSPECTRUM_TAPE_BLOCK_ROM);
            auto* data = libspectrum_new(libspectrum_byte, bytes.size());
            std::copy(bytes.begin(), bytes.end(), data);
            libspectrum_tape_block_set_data(block, data);
            libspectrum_tape_block_set_data_length(block, bytes.size());
            libspectrum_tape_block_set_pause(block, 1000);
            libspectrum_tape_append_block(theirs, block);
        }
        libspectrum_byte* written = nullptr;
        std::size_t length = 0;
        ASSERT_EQ(libspectrum_tape_write(&written, &length, theirs, LIBSPECTRUM_ID_TAPE_TAP), LIBSPECTRUM_ERROR_NONE);
        const Bytes tap(written, written + length);
        libspectrum_free(written);
        libspectrum_tape_free(theirs);
        EXPECT_EQ(tapBytes(blocks), tap) << tape.name;
        EXPECT_EQ(tapBlocks(tap), blocks) << tape.name;
    }
}
