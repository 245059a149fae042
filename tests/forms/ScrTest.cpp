// The screen file (.scr): the whole screen image written, its attributes
// read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include "forms/Scr.h"
#include "model/Palette.h"
#include "support/PictureFilesFixture.h"
#include "support/TapeBytes.h"

TEST_F(PictureFilesTest, ScreenFileIsTheWholeScreenImage) {
    paintSomething();
    ASSERT_TRUE(saveScreenFile(source, dir.file("p.scr")));
    const Bytes scr = readBytes(dir.file("p.scr"));
    ASSERT_EQ(scr.size(), 6912u);
    // The bitmap comes first. Its rows are stored so that 256 bytes on is the next pixel line of
    // the same cell, so the test on i / 256 expects 0x55 on even lines and 0xAA on odd ones.
    for (int i = 0; i < 6144; ++i) ASSERT_EQ(scr[i], (i / 256) % 2 ? 0xAA : 0x55) << i;
    // Colour numbers wrap at 72: cell 15 expects 75 % 72 = 3.
    for (int k = 0; k < 768; ++k) ASSERT_EQ(scr[6144 + k], palette::attributeOf((k * 5) % 72)) << k;
}

TEST(ScreenReader, TakesTheAttributeAreaOfExactly6912Bytes) {
    Bytes screen = attributeRamp(zx::ScreenSize);
    screen[0] = 0x5A;  // bitmap bytes are ignored
    const auto attributes = attributesOfScreen(screen);
    ASSERT_TRUE(attributes);
    EXPECT_TRUE(std::equal(attributes->begin(), attributes->end(), screen.begin() + zx::AttributeStart));
    // One byte short or one over is refused, and so is a size of CellCount alone.
    for (std::size_t size : {std::size_t(0), zx::CellCount, zx::ScreenSize - 1, zx::ScreenSize + 1})
        EXPECT_FALSE(attributesOfScreen(Bytes(size, 7))) << size;
}
