#pragma once

// The tapes the tape forms' tests write (a picture's and a 128K
// animation's), libspectrum's reading of a .tzx, and the converter to write
// them with.
#include <gtest/gtest.h>
#include <libspectrum.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "forms/FormFunctions.h"
#include "model/Picture.h"
#include "support/BlankImage.h"
#include "support/ConvertFixture.h"
#include "tape/AnimationTape.h"
#include "tape/PictureTape.h"

inline Picture rampPicture() {
    Picture picture;
    for (int k = 0; k < 768; ++k) picture.attributes()[k] = static_cast<std::uint8_t>((k * 5 + 3) & 0x7F);
    return picture;
}

// 140 frames of a 128K tape, every cell changing each frame.
inline std::vector<CellBytes> bankedFrames() {
    std::vector<CellBytes> frames(140);
    for (int i = 0; i < 140; ++i)
        for (int k = 0; k < 768; ++k) frames[i][k] = static_cast<std::uint8_t>((3 * i + k) & 127);
    return frames;
}

struct TapeCase {
    const char* name;
    tapeblock::Blocks (*blocks)();
};
inline const TapeCase Tapes[] = {
    {"picture", [] { return pictureTape(rampPicture()); }},
    {"128K animation", [] { return buildAnimationTape(bankedFrames(), {25, false, SpectrumModel128K}).blocks; }},
};

// What libspectrum finds in a .tzx: its archive-info texts by kind, and the
// data of every standard-speed block.
struct TzxRead {
    std::vector<std::pair<int, std::string>> texts;
    tapeblock::Blocks blocks;
    std::vector<libspectrum_tape_type> types;
};

inline TzxRead readTzx(const Bytes& tzx, libspectrum_id_t form = LIBSPECTRUM_ID_TAPE_TZX) {
    EXPECT_EQ(libspectrum_init(), LIBSPECTRUM_ERROR_NONE);
    TzxRead read;
    libspectrum_tape* tape = libspectrum_tape_alloc();
    EXPECT_EQ(libspectrum_tape_read(tape, tzx.data(), tzx.size(), form, nullptr), LIBSPECTRUM_ERROR_NONE);
    libspectrum_tape_iterator it;
    for (auto* block = libspectrum_tape_iterator_init(&it, tape); block; block = libspectrum_tape_iterator_next(&it)) {
        const libspectrum_tape_type type = libspectrum_tape_block_type(block);
        read.types.push_back(type);
        if (type == LIBSPECTRUM_TAPE_BLOCK_ARCHIVE_INFO)
            for (std::size_t k = 0; k < libspectrum_tape_block_count(block); ++k)
                read.texts.emplace_back(libspectrum_tape_block_ids(block, k), libspectrum_tape_block_texts(block, k));
        if (type == LIBSPECTRUM_TAPE_BLOCK_ROM || type == LIBSPECTRUM_TAPE_BLOCK_TURBO) {
            const auto* data = libspectrum_tape_block_data(block);
            read.blocks.emplace_back(data, data + libspectrum_tape_block_data_length(block));
        }
    }
    libspectrum_tape_free(tape);
    return read;
}

inline bool have(const char* program) { return std::system(("command -v " + std::string(program) + " > /dev/null 2>&1").c_str()) == 0; }

class TapeFormsTest : public ConvertFixture {};
