// Screens from tapes: a .tzx gives its first screen as a .tap does.
#include <gtest/gtest.h>

#include <algorithm>

#include "forms/Tzx.h"
#include "model/Picture.h"
#include "support/BlankImage.h"
#include "support/ScreenImportFixture.h"
#include "tape/PictureTape.h"

// A .tzx gives its first screen as a .tap does; without one, or cut, it is refused.
TEST_F(SnapshotImportTest, TzxTapesGiveTheirScreen) {
    Picture picture;
    const Bytes screen = knownScreen(8);
    std::copy(screen.begin() + 6144, screen.end(), picture.attributes());
    ASSERT_TRUE(saveTzxFile({picture, blankImage()}, dir.file("pic.tzx")));
    expectCells("pic.tzx", screen);
    const Bytes tzx = readBytes(dir.file("pic.tzx"));
    writeBytes(dir.file("cut.tzx"), Bytes(tzx.begin(), tzx.end() - 300));
    expectRefused("cut.tzx", "damaged file:");
    Bytes bad = tzx;
    bad[bad.size() - 1] ^= 0x01;  // the screen block's check byte
    writeBytes(dir.file("bad.tzx"), bad);
    expectRefused("bad.tzx", "damaged file:");
    // The loader's blocks alone: the label and the program, no screen.
    ASSERT_TRUE(writeTzxFile({pictureTape(picture)[0], pictureTape(picture)[1]}, dir.file("program.tzx"), {}));
    expectRefused("program.tzx", "no screen in file:");
}
