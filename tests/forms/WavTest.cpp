// The .wav form: the tape as sound, as audio2tape hears it.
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
