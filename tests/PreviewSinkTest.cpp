// The reduced copy the import dialog previews: upright, whole blocks
// averaged in linear light, transparency kept.
#include <gtest/gtest.h>

#include <vector>

#include "decode/Orientation.h"
#include "decode/PreviewSink.h"

namespace {

std::array<std::uint8_t, 4> pixelAt(const imaging::Srgb8Image& image, int x, int y) {
    const std::uint8_t* p = image.pixels + y * image.stride + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace

// A stored 1536 x 2048 picture turned a quarter (orientation 6) stands
// 2048 x 1536 upright: reduced by 8, its copy is 256 x 192; a block of black
// and white pixels is half the light, sRGB 188.
TEST(PreviewSink, UprightBlocksAveragedInLinearLight) {
    decode::PreviewSink sink;
    const decode::PictureSize stored{1536, 2048};
    sink.begin({stored.width, stored.height, 6, {}});
    std::vector<std::uint8_t> row(std::size_t(stored.width) * 3);
    for (int y = 0; y < stored.height; ++y) {
        for (int x = 0; x < stored.width; ++x) {
            const decode::PixelAt up = decode::uprightPixel({x, y}, stored, 6);
            // Upright: the left half checkered black and white, the right half red.
            const bool left = up.x < 1024;
            const std::uint8_t grey = (up.x + up.y) % 2 ? 255 : 0;
            std::uint8_t* p = row.data() + x * 3;
            p[0] = left ? grey : 255;
            p[1] = left ? grey : 0;
            p[2] = left ? grey : 0;
        }
        sink.row(y, {row.data(), decode::SamplesRgb8});
    }
    EXPECT_EQ(sink.factor(), 8);
    const imaging::Srgb8Image copy = sink.pixels();
    ASSERT_EQ(copy.width, 256);
    ASSERT_EQ(copy.height, 192);
    EXPECT_EQ(copy.layout, imaging::PixelRgba);
    for (int y : {0, 100, 191})
        for (int x : {0, 127, 128, 255}) {
            const auto p = pixelAt(copy, x, y);
            if (x < 128) {
                EXPECT_EQ(p, (std::array<std::uint8_t, 4>{188, 188, 188, 255})) << x << "," << y;
            } else {
                EXPECT_EQ(p, (std::array<std::uint8_t, 4>{255, 0, 0, 255})) << x << "," << y;
            }
        }
}

// Half of every block transparent: the colour is that of the visible half,
// the opacity a half; a small picture is kept as it is.
TEST(PreviewSink, TransparencyIsKept) {
    decode::PreviewSink sink;
    sink.begin({40, 30, 1, {}});
    std::vector<std::uint8_t> row(40 * 4);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            std::uint8_t* p = row.data() + x * 4;
            p[0] = 0;
            p[1] = 0;
            p[2] = 255;
            p[3] = x % 2 ? 255 : 0;
        }
        sink.row(y, {row.data(), decode::SamplesRgba8});
    }
    EXPECT_EQ(sink.factor(), 1);
    const imaging::Srgb8Image copy = sink.pixels();
    ASSERT_EQ(copy.width, 40);
    EXPECT_EQ(pixelAt(copy, 1, 5), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(copy, 2, 5)[3], 0);
}

// A picture narrower than the reduction, one pixel wide and very tall:
// its blocks hold fewer pixels than the factor squared, and stay opaque.
TEST(PreviewSink, ANarrowPictureStaysOpaque) {
    decode::PreviewSink sink;
    sink.begin({1, 3'000'000, 1, {}});
    const std::uint8_t grey[3] = {188, 188, 188};
    for (int y = 0; y < 3'000'000; ++y) sink.row(y, {grey, decode::SamplesRgb8});
    const imaging::Srgb8Image copy = sink.pixels();
    ASSERT_EQ(copy.width, 1);
    EXPECT_LE(std::size_t(copy.height), decode::PreviewSink::MostPixels);
    EXPECT_EQ(pixelAt(copy, 0, copy.height / 2), (std::array<std::uint8_t, 4>{188, 188, 188, 255}));
}
