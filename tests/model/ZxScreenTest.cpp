// Where the rows of pixels lie in the Spectrum's screen memory.
#include <gtest/gtest.h>

#include "model/ZxScreen.h"

TEST(ScreenOffset, RowStarts) {
    EXPECT_EQ(zx::screenOffset(0, 0), 0u);
    EXPECT_EQ(zx::screenOffset(1, 0), 256u);
    EXPECT_EQ(zx::screenOffset(8, 0), 32u);
    EXPECT_EQ(zx::screenOffset(64, 0), 2048u);
    EXPECT_EQ(zx::screenOffset(191, 0), 6112u);
    EXPECT_EQ(zx::screenOffset(191, 31), 6143u);
}
