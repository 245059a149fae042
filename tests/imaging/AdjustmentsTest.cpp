// The picture adjustments of import (brightness, contrast, saturation,
// gamma) and the dialog's reduced copy of a picture.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/PhotoFixtures.h"
#include "imaging/Adjustments.h"
#include "imaging/ConvertPicture.h"
#include "imaging/LinearSamples.h"
#include "pipeline/PictureCells.h"

using namespace imaging;

namespace {

std::uint64_t cellsHash(const CellIndices& cells) {  // FNV-1a
    std::uint64_t h = 1469598103934665603ull;
    for (const std::uint8_t v : cells) h = (h ^ v) * 1099511628211ull;
    return h;
}

struct FixtureRow {
    int width, height;
    PixelLayout layout;
    unsigned seed;
    std::uint64_t hashes[3];  // of the cells for the three option sets below, before there were adjustments
};

ImportOptions optionSet(int k) {
    ImportOptions o;
    if (k == 1) {
        o.fit = FitPad, o.match = MatchDisplay, o.padIndex = 54;
    } else if (k == 2) {
        o.fit = FitStretch, o.dither = DitherDiffuse, o.strength = 0.6f, o.padIndex = 7;
    }
    return o;
}

const FixtureRow Photographs[] = {
    {640, 480, PixelRgb, 1, {0x860ec67030fa0463ull, 0x25213c6234f43a93ull, 0x355aea89559231d6ull}},
    {333, 517, PixelRgba, 2, {0x6d6d3e8e93f0c3d3ull, 0x86bb02410c980e8cull, 0x8d5152949c6e2d5dull}},
    {1000, 300, PixelBgrx, 3, {0xa3154df03805835cull, 0x77b06bf3c58f7830ull, 0xfad4ea1f43b0f4fbull}},
    {97, 61, PixelGrey, 4, {0xf757f5b366d973f5ull, 0x70e06bbfa6e4af4eull, 0x4121fe241e59fa36ull}},
    {400, 300, PixelIndexed, 5, {0x2857d05c2fb71eccull, 0x2caaebb1827aeaffull, 0x94b0ce0f9c5b434full}},
};

// One flat colour over the whole grid, as its cell average.
LinearRgb flatAverage(std::uint8_t r, std::uint8_t g, std::uint8_t b, const Adjustments& adjustments) {
    std::vector<std::uint8_t> bytes;
    for (int k = 0; k < 64 * 48; ++k) bytes.insert(bytes.end(), {r, g, b});
    const Srgb8Image image{bytes.data(), 64, 48, 64 * 3, PixelRgb};
    return decode::averageCells(image, FitCrop, {}, adjustments).linear[0];
}

}  // namespace

TEST(Adjustments, NeutralGivesTodaysCellsForEveryPhotograph) {
    EXPECT_EQ(linearTable8({}, Adjustments{}), linearFixedOfSrgb8());
    for (const FixtureRow& row : Photographs) {
        const PhotoFixture photo(row.width, row.height, row.layout, row.seed);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(cellsHash(decode::convertPicture(photo.view(), optionSet(k))), row.hashes[k])
                << row.width << "x" << row.height << " layout " << row.layout << " options " << k;
    }
}

// Each per-channel step on the encoded value, and which way it moves it.
TEST(Adjustments, PerChannelStepsOnTheEncodedValue) {
    struct Case {
        Adjustments adjustments;
        double in, out;
    } cases[] = {
        {{0.2f, 1, 1, 1}, 0.3, 0.5},                 // brightness adds
        {{-0.5f, 1, 1, 1}, 0.3, 0.0},                // and clamps at black
        {{0, 2, 1, 1}, 0.75, 1.0},                   // contrast scales about 0.5
        {{0, 0.5f, 1, 1}, 0.9, 0.7},
        {{0, 0, 1, 1}, 0.1, 0.5},                    // 0: all mid-grey
        {{0, 1, 2, 1}, 0.25, 0.5},                   // gamma 2: the square root, lighter
        {{0, 1, 0.5f, 1}, 0.5, 0.25},                // gamma 0.5: the square, darker
        {{0, 1, 4, 1}, 1.0, 1.0},                    // white stays
        {{0.1f, 2, 2, 1}, 0.25, 0.6},                // gamma, then contrast, then brightness
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(adjustedEncoded(c.in, c.adjustments), c.out, 1e-6) << c.in;
        const auto table = linearTable8({}, c.adjustments);
        const int v = static_cast<int>(std::lround(c.in * 255));
        EXPECT_NEAR(table[static_cast<std::size_t>(v)] / double(LinearScale),
                    linearFromSrgb(adjustedEncoded(v / 255.0, c.adjustments)), 1.0 / LinearScale) << c.in;
    }
}

TEST(Adjustments, SaturationKeepsLuminanceAndGrey) {
    const LinearRgb orange{0.6f, 0.4f, 0.3f};
    const auto luminance = [](LinearRgb c) { return 0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue; };
    const LinearRgb grey = saturated(orange, 0);
    EXPECT_NEAR(grey.red, luminance(orange), 1e-6);
    EXPECT_NEAR(grey.green, grey.red, 1e-6);
    EXPECT_NEAR(grey.blue, grey.red, 1e-6);
    const LinearRgb more = saturated(orange, 1.5f);
    EXPECT_NEAR(luminance(more), luminance(orange), 1e-6);
    EXPECT_GT(more.red - more.blue, orange.red - orange.blue);
    const LinearRgb mid{0.4f, 0.4f, 0.4f};
    EXPECT_EQ(saturated(mid, 3), mid);
    EXPECT_EQ(saturated(LinearRgb{0.9f, 0.1f, 0.0f}, 4).blue, 0.0f);  // clamped into the gamut
}

// Saturation is a linear map of linear light: applied to a cell's sums it
// equals averaging the saturated pixels.
TEST(Adjustments, SaturationOfACellIsTheMeanOfItsSaturatedPixels) {
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) bytes.insert(bytes.end(), {std::uint8_t(x % 2 ? 200 : 90), 120, std::uint8_t(y % 2 ? 100 : 140)});
    const Srgb8Image image{bytes.data(), 64, 48, 64 * 3, PixelRgb};
    Adjustments a;
    a.saturation = 1.2f;  // no pixel leaves the gamut
    const LinearRgb cell = decode::averageCells(image, FitCrop, {}, a).linear[0];
    double red = 0, green = 0, blue = 0;
    for (const std::uint8_t r : {90, 200})
        for (const std::uint8_t b : {140, 100}) {
            const LinearRgb p = saturated({linearFromSrgb8(r), linearFromSrgb8(120), linearFromSrgb8(b)}, a.saturation);
            red += p.red / 4, green += p.green / 4, blue += p.blue / 4;
        }
    EXPECT_NEAR(cell.red, red, 1e-4);
    EXPECT_NEAR(cell.green, green, 1e-4);
    EXPECT_NEAR(cell.blue, blue, 1e-4);
}

TEST(Adjustments, MoveThePictureAndNeverThePad) {
    const LinearRgb plain = flatAverage(100, 100, 100, {});
    EXPECT_GT(flatAverage(100, 100, 100, {0.2f, 1, 1, 1}).red, plain.red);
    EXPECT_LT(flatAverage(100, 100, 100, {-0.2f, 1, 1, 1}).red, plain.red);
    EXPECT_GT(flatAverage(100, 100, 100, {0, 1, 1.5f, 1}).red, plain.red);
    EXPECT_LT(flatAverage(60, 60, 60, {0, 2, 1, 1}).red, flatAverage(60, 60, 60, {}).red);  // below mid-grey: darker
    EXPECT_GT(flatAverage(200, 200, 200, {0, 2, 1, 1}).red, flatAverage(200, 200, 200, {}).red);

    // A tall white picture padded with blue: brighter or darker, the bars stay blue.
    std::vector<std::uint8_t> white(48 * 96 * 3, 255);
    const Srgb8Image tall{white.data(), 48, 96, 48 * 3, PixelRgb};
    ImportOptions o;
    o.fit = FitPad;
    o.padIndex = 54;
    for (const float brightness : {-1.0f, 1.0f}) {
        o.adjustments.brightness = brightness;
        const CellIndices cells = decode::convertPicture(tall, o);
        EXPECT_EQ(cells[zx::cellOffset(0, 12)], 54) << brightness;
        EXPECT_EQ(cells[zx::cellOffset(31, 12)], 54) << brightness;
    }
}
