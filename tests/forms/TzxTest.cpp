// The tape forms (.tap, .tzx, .wav) as the field's own tools read them:
// libspectrum, tzxlist, tapeconv and audio2tape (fuse-emulator-utils), and
// the converter's options that go with them.
#include <gtest/gtest.h>
#include <libspectrum.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/ConvertFixture.h"
#include "support/TapeBlocksRead.h"
#include "forms/Atr.h"
#include "forms/FormFunctions.h"
#include "forms/Tap.h"
#include "forms/Tzx.h"
#include "forms/Wav.h"
#include "model/Picture.h"
#include "tape/AnimationTape.h"
#include "tape/PictureTape.h"
#include "view/RgbImage.h"

namespace {

// Tapes are written from the picture alone; the render image is not looked at.
const RgbImage& blankImage() {
    static const auto image = std::make_unique<RgbImage>(Black);
    return *image;
}

Picture rampPicture() {
    Picture picture;
    for (int k = 0; k < 768; ++k) picture.attributes()[k] = static_cast<std::uint8_t>((k * 5 + 3) & 0x7F);
    return picture;
}

// 140 frames of a 128K tape, every cell changing each frame.
std::vector<CellBytes> bankedFrames() {
    std::vector<CellBytes> frames(140);
    for (int i = 0; i < 140; ++i)
        for (int k = 0; k < 768; ++k) frames[i][k] = static_cast<std::uint8_t>((3 * i + k) & 127);
    return frames;
}

struct TapeCase {
    const char* name;
    tapeblock::Blocks (*blocks)();
};
const TapeCase Tapes[] = {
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

TzxRead readTzx(const Bytes& tzx, libspectrum_id_t form = LIBSPECTRUM_ID_TAPE_TZX) {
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

bool have(const char* program) { return std::system(("command -v " + std::string(program) + " > /dev/null 2>&1").c_str()) == 0; }

class TapeFormsTest : public ConvertFixture {};

}  // namespace

// The archive-info block first (title, author where given, origin), then
// the tape's blocks as standard-speed data, each as libspectrum reads it.
TEST_F(TapeFormsTest, TzxHoldsTheLabelThenTheBlocks) {
    for (const TapeCase& tape : Tapes) {
        const tapeblock::Blocks blocks = tape.blocks();
        ASSERT_TRUE(writeTzxFile(blocks, dir.file("out.tzx"), {{"A title", "Someone"}})) << tape.name;
        const TzxRead read = readTzx(readBytes(dir.file("out.tzx")));
        EXPECT_EQ(read.types.front(), LIBSPECTRUM_TAPE_BLOCK_ARCHIVE_INFO) << tape.name;
        EXPECT_EQ(read.texts, (std::vector<std::pair<int, std::string>>{{0x00, "A title"}, {0x02, "Someone"},
                                                                         {0x08, "Murava painter 0.9a"}}));
        EXPECT_EQ(read.types.size(), blocks.size() + 1) << tape.name;
        for (std::size_t k = 1; k < read.types.size(); ++k) EXPECT_EQ(read.types[k], LIBSPECTRUM_TAPE_BLOCK_ROM) << k;
        EXPECT_EQ(read.blocks, blocks) << tape.name;
    }
}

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

// The title defaults to the output's name without folder and extension, and
// no author stands unless given; both come from the converter's options.
TEST_F(TapeFormsTest, ConverterLabelsTheTzx) {
    ASSERT_TRUE(saveAttributeFile({rampPicture(), blankImage()}, dir.file("pic.atr")));
    ASSERT_EQ(convert({dir.file("pic.atr"), dir.file("pic.tzx")}), 0) << err.str();
    EXPECT_EQ(readTzx(readBytes(dir.file("pic.tzx"))).texts,
              (std::vector<std::pair<int, std::string>>{{0x00, "pic"}, {0x08, "Murava painter 0.9a"}}));
    ASSERT_EQ(convert({"--title", "Zebra crossing", "--author", "J. Smith", dir.file("pic.atr"), dir.file("other")}), 2);
    ASSERT_EQ(convert({"--title", "Zebra crossing", "--author", "J. Smith", "--to", "tzx", dir.file("pic.atr"), dir.file("other")}),
              0)
        << err.str();
    const TzxRead read = readTzx(readBytes(dir.file("other.tzx")));
    EXPECT_EQ(read.texts, (std::vector<std::pair<int, std::string>>{{0x00, "Zebra crossing"}, {0x02, "J. Smith"},
                                                                     {0x08, "Murava painter 0.9a"}}));
    EXPECT_EQ(read.blocks, pictureTape(rampPicture()));
}

// Each tape option with a form it does not belong to is a usage error, and
// --rate takes only 8000..192000; nothing is written then.
TEST_F(TapeFormsTest, TapeOptionsOnlyWithTheirForm) {
    ASSERT_TRUE(saveAttributeFile({rampPicture(), blankImage()}, dir.file("pic.atr")));
    const struct {
        std::vector<std::string> options;
        const char* output;
        int status;
    } cases[] = {
        {{"--title", "x"}, "a.tap", 2},     {{"--author", "x"}, "a.wav", 2},  {{"--title", "x"}, "a.scr", 2},
        {{"--rate", "22050"}, "a.tzx", 2},  {{"--rate", "7999"}, "a.wav", 2}, {{"--rate", "192001"}, "a.wav", 2},
        {{"--rate", "44k"}, "a.wav", 2},    {{"--rate", ""}, "a.wav", 2},     {{"--rate", "8000"}, "a.wav", 0},
        {{"--rate", "192000"}, "a.wav", 0}, {{"--author", "x"}, "a.tzx", 0},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(dir.file(c.output));
        std::vector<std::string> args = c.options;
        args.push_back(dir.file("pic.atr"));
        args.push_back(dir.file(c.output));
        EXPECT_EQ(convert(args), c.status) << c.options[0] << " " << c.options[1] << " " << c.output << ": " << err.str();
        EXPECT_EQ(std::filesystem::exists(dir.file(c.output)), c.status == 0) << c.output;
    }
    // Two INPUTs: the animation tape's options the same way.
    EXPECT_EQ(convert({"--title", "x", dir.file("pic.atr"), dir.file("pic.atr"), dir.file("anim.wav")}), 2);
    EXPECT_EQ(convert({"--rate", "22050", dir.file("pic.atr"), dir.file("pic.atr"), dir.file("anim.wav")}), 0) << err.str();
}

// The real tools read what we write: tzxlist every block, tapeconv turns
// the .tzx back into our .tap byte for byte.
TEST_F(TapeFormsTest, TzxlistAndTapeconvReadOurTzx) {
    if (!have("tzxlist") || !have("tapeconv")) GTEST_SKIP() << "needs tzxlist and tapeconv (Debian: fuse-emulator-utils)";
    for (const TapeCase& tape : Tapes) {
        const tapeblock::Blocks blocks = tape.blocks();
        ASSERT_TRUE(writeTzxFile(blocks, dir.file("t.tzx"), {}));
        const std::string listing = runCommand("tzxlist " + dir.file("t.tzx") + " 2>&1");
        std::size_t standard = 0, passes = 0;
        for (std::size_t at = 0; (at = listing.find("Standard Speed Data", at)) != std::string::npos; ++at) ++standard;
        for (std::size_t at = 0; (at = listing.find("(PASS)", at)) != std::string::npos; ++at) ++passes;
        EXPECT_EQ(standard, blocks.size()) << listing;
        EXPECT_EQ(passes, blocks.size()) << listing;
        EXPECT_NE(listing.find("Archive Info"), std::string::npos) << listing;
        std::filesystem::remove(dir.file("back.tap"));
        ASSERT_EQ(std::system(("tapeconv " + dir.file("t.tzx") + " " + dir.file("back.tap") + " > /dev/null 2>&1").c_str()), 0);
        EXPECT_EQ(readBytes(dir.file("back.tap")), tapBytes(blocks)) << tape.name;
    }
}

// audio2tape, which hears a tape in a recording as a Spectrum would, finds
// every block of our .wav with its bytes: the picture tape at the lowest
// rate and the usual one, the long 128K tape (eleven minutes) at the usual.
TEST_F(TapeFormsTest, Audio2tapeHearsTheSameBlocks) {
    if (!have("audio2tape")) GTEST_SKIP() << "needs audio2tape (Debian: fuse-emulator-utils)";
    for (const TapeCase& tape : Tapes)
        for (const int rate : {8000, 44100}) {
            if (tape.blocks != Tapes[0].blocks && rate != 44100) continue;
            const tapeblock::Blocks blocks = tape.blocks();
            ASSERT_TRUE(writeWavFile(blocks, dir.file("t.wav"), {{}, rate}));
            std::filesystem::remove(dir.file("heard.tzx"));
            ASSERT_EQ(std::system(("audio2tape " + dir.file("t.wav") + " " + dir.file("heard.tzx") + " > /dev/null 2>&1").c_str()), 0);
            EXPECT_EQ(readTzx(readBytes(dir.file("heard.tzx"))).blocks, blocks) << tape.name << " at " << rate;
        }
}

// The .wav itself: mono 8-bit PCM at the rate asked, a silence first, and
// after the last pause an edge (the level changes once more before the end).
TEST_F(TapeFormsTest, WavStartsSilentAndEndsOnAnEdge) {
    ASSERT_TRUE(writeWavFile(pictureTape(rampPicture()), dir.file("t.wav"), {{}, 22050}));
    const Bytes wav = readBytes(dir.file("t.wav"));
    ASSERT_GT(wav.size(), 44u);
    const auto word = [&](std::size_t at) { return wav[at] | wav[at + 1] << 8; };
    const auto dword = [&](std::size_t at) { return static_cast<unsigned>(word(at) | word(at + 2) << 16); };
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
    EXPECT_EQ(word(20), 1);            // PCM
    EXPECT_EQ(word(22), 1);            // mono
    EXPECT_EQ(dword(24), 22050u);      // samples a second
    EXPECT_EQ(word(34), 8);            // bits a sample
    const Bytes samples(wav.begin() + 44, wav.end());
    ASSERT_EQ(samples.size(), dword(40));
    for (std::size_t k = 0; k < 22050 / 20; ++k) ASSERT_EQ(samples[k], 0x80) << k;  // silence
    // The tape lasts about 23 s; its last pause (a second) ends with an edge.
    EXPECT_NEAR(static_cast<double>(samples.size()) / 22050, 23.5, 0.5);
    const std::uint8_t last = samples.back();
    std::size_t run = 0;
    while (run < samples.size() && samples[samples.size() - 1 - run] == last) ++run;
    EXPECT_GT(run, 0u);
    EXPECT_LT(run, 22050u / 100);  // a short pulse after the edge, not the pause
    EXPECT_NE(samples[samples.size() - 1 - run], 0x80);
}

// An animation goes to every tape form the same way, from the table of forms.
TEST_F(TapeFormsTest, AnimationsInEveryTapeForm) {
    Picture a = rampPicture(), b;
    ASSERT_TRUE(saveAttributeFile({a, blankImage()}, dir.file("a.atr")));
    ASSERT_TRUE(saveAttributeFile({b, blankImage()}, dir.file("b.atr")));
    ASSERT_EQ(convert({"--fps", "5", dir.file("a.atr"), dir.file("b.atr"), dir.file("anim.tap")}), 0) << err.str();
    ASSERT_EQ(convert({"--fps", "5", dir.file("a.atr"), dir.file("b.atr"), dir.file("anim.tzx")}), 0) << err.str();
    ASSERT_EQ(convert({"--fps", "5", "--to", "wav", dir.file("a.atr"), dir.file("b.atr"), dir.file("anim")}), 0) << err.str();
    const Bytes tap = readBytes(dir.file("anim.tap"));
    EXPECT_EQ(readTzx(readBytes(dir.file("anim.tzx"))).blocks, libspectrumBlocks(tap));
    EXPECT_GT(std::filesystem::file_size(dir.file("anim.wav")), 100000u);
    EXPECT_EQ(convert({dir.file("a.atr"), dir.file("b.atr"), dir.file("anim.scr")}), 2);
    EXPECT_NE(err.str().find(".tap, .tzx or .wav"), std::string::npos) << err.str();
}
