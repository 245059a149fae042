// The .tzx form as the field's own tools read it: libspectrum, tzxlist and
// tapeconv (fuse-emulator-utils).
#include <gtest/gtest.h>
#include <libspectrum.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "forms/Atr.h"
#include "forms/FormFunctions.h"
#include "forms/Tap.h"
#include "forms/Tzx.h"
#include "forms/Wav.h"
#include "model/Picture.h"
#include "tape/AnimationTape.h"
#include "tape/PictureTape.h"
#include "support/TapeBlocksRead.h"
#include "support/TapeForms.h"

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
