// sRGB, linear light and OKLab.
#include <gtest/gtest.h>

#include "imaging/ColorSpaces.h"

using namespace imaging;

TEST(ColorSpaces, SrgbTransferCurveAndItsTable) {
    EXPECT_EQ(linearFromSrgb8(0), 0.0f);
    EXPECT_EQ(linearFromSrgb8(255), 1.0f);
    // 10 / 255 is about 0.039, below the curve's 0.04045 threshold, so the value is simply divided
    // by 12.92.
    EXPECT_NEAR(linearFromSrgb8(10), 10 / 255.0 / 12.92, 1e-7);  // on the linear toe
    EXPECT_NEAR(linearFromSrgb8(188), 0.50289, 1e-5);
    EXPECT_NEAR(linearFromSrgb8(127), 0.21223, 1e-5);
    // Each of the 256 levels must survive the trip to linear light and back, and its fixed-point
    // entry may be off by no more than rounding, half a step of LinearScale.
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ(srgb8FromLinear(linearFromSrgb8(static_cast<std::uint8_t>(v))), v);
        EXPECT_NEAR(linearFixedOfSrgb8()[static_cast<std::size_t>(v)] / double(LinearScale), linearFromSrgb8(static_cast<std::uint8_t>(v)), 0.5 / LinearScale);
    }
    // Half the light encodes to about 187.5 of 255, which rounds up to 188.
    EXPECT_EQ(srgb8FromLinear(0.5f), 188);
}

// Reference values from Ottosson's article.
TEST(ColorSpaces, OklabOfThePrimariesAndWhite) {
    struct Case {
        LinearRgb linear;
        Oklab expected;
    };
    const Case cases[] = {
        {{1, 1, 1}, {1.0f, 0.0f, 0.0f}},
        {{0, 0, 0}, {0.0f, 0.0f, 0.0f}},
        {{1, 0, 0}, {0.627955f, 0.224863f, 0.125846f}},
        {{0, 1, 0}, {0.866440f, -0.233888f, 0.179498f}},
        {{0, 0, 1}, {0.452014f, -0.032457f, -0.311528f}},
    };
    // The tolerance is absolute, so it also works for the zero a and b of black and white.
    for (const Case& c : cases) {
        const Oklab got = oklabFromLinear(c.linear);
        EXPECT_NEAR(got.lightness, c.expected.lightness, 2e-4);
        EXPECT_NEAR(got.a, c.expected.a, 2e-4);
        EXPECT_NEAR(got.b, c.expected.b, 2e-4);
    }
}
