// The screen file (.scr): the whole screen image.
#include <gtest/gtest.h>

#include "forms/Scr.h"
#include "model/Palette.h"
#include "support/PictureFilesFixture.h"

TEST_F(PictureFilesTest, ScreenFileIsTheWholeScreenImage) {
    paintSomething();
    ASSERT_TRUE(saveScreenFile(source, dir.file("p.scr")));
    const Bytes scr = readBytes(dir.file("p.scr"));
    ASSERT_EQ(scr.size(), 6912u);
    for (int i = 0; i < 6144; ++i) ASSERT_EQ(scr[i], (i / 256) % 2 ? 0xAA : 0x55) << i;
    for (int k = 0; k < 768; ++k) ASSERT_EQ(scr[6144 + k], palette::attributeOf((k * 5) % 72)) << k;
}
