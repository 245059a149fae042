// The reduced copy the import dialog previews: upright, whole blocks
// averaged in linear light, transparency kept.
#include <gtest/gtest.h>

#include <vector>

#include "pipeline/Orientation.h"
#include "pipeline/PreviewSink.h"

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

// Black and white columns average to the grey of half the light (188); a
// transparent pixel counts for nothing but lowers the opacity; what is past
// the last whole square is left out.
TEST(PreviewSink, APictureInMemoryReducesTheSameWay) {
    struct Case {
        imaging::PixelLayout layout;
        int width, height, factor;
    } cases[] = {{imaging::PixelRgb, 1030, 770, 4}, {imaging::PixelRgba, 600, 400, 2}, {imaging::PixelGrey, 256, 192, 1}, {imaging::PixelBgrx, 513, 1000, 2}};
    for (const Case& c : cases) {
        const imaging::ChannelOffsets o = imaging::channelOffsets(c.layout);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(c.width * c.height * o.bytesPerPixel));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                std::uint8_t* p = bytes.data() + (y * c.width + x) * o.bytesPerPixel;
                const std::uint8_t level = x % 2 ? 255 : 0;
                p[o.red] = p[o.green] = p[o.blue] = level;
                if (o.alpha >= 0) p[o.alpha] = 255;
                if (o.alpha >= 0 && y % 2) p[o.red] = p[o.green] = p[o.blue] = 0, p[o.alpha] = 0;  // see-through rows
            }
        const imaging::Srgb8Image image{bytes.data(), c.width, c.height, c.width * o.bytesPerPixel, c.layout};
        const imaging::ReducedCopy copy = decode::reducedCopyOf(image);
        EXPECT_EQ(copy.factor, c.factor) << c.width;
        EXPECT_EQ(copy.width, c.width / c.factor);
        EXPECT_EQ(copy.height, c.height / c.factor);
        const std::uint8_t* p = copy.rgba.data() + (copy.height / 2 * copy.width + copy.width / 2) * 4;
        const int grey = c.factor == 1 ? (copy.width / 2 % 2 ? 255 : 0) : 188;
        EXPECT_EQ(p[0], grey) << c.width;
        EXPECT_EQ(p[1], grey);
        EXPECT_EQ(p[2], grey);
        EXPECT_EQ(p[3], o.alpha >= 0 ? 128 : 255) << c.width;
    }
}

