// A picture in memory into its cells: linear-light cell averages of every
// pixel layout, opacity over the pad, palette pictures.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "imaging/CellAverages.h"
#include "imaging/ColorSpaces.h"
#include "imaging/ConvertPicture.h"
#include "pipeline/PictureCells.h"
#include "support/TestPicture.h"

using namespace imaging;

// Black and white pixels average to half the light, sRGB 188, not to 127.
TEST(CellAverages, BlackAndWhitePixelsAverageInLinearLight) {
    TestPicture checker(256, 192);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) {
            const std::uint8_t v = (x + y) % 2 ? 255 : 0;
            checker.set(x, y, v, v, v);
        }
    const CellAverages cells = decode::averageCells(checker.view(), FitStretch, {});
    for (std::size_t k = 0; k < zx::CellCount; ++k) {
        EXPECT_NEAR(cells.linear[k].green, 0.5f, 1e-6);
        EXPECT_EQ(srgb8FromLinear(cells.linear[k].green), 188);
        EXPECT_EQ(cells.coverage[k], 1.0f);
    }
    EXPECT_EQ(countOf(decode::convertPicture(checker.view(), options(MatchScreen)), 6), 768);
}

// 48 pixels across 32 cells: each cell one and a half pixels, the middle
// pixel of every three split between two cells.
TEST(CellAverages, EdgePixelsCountByTheirCoverage) {
    TestPicture stripes(48, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 48; ++x) {
            const std::uint8_t v = x % 3 == 1 ? 255 : 0;
            stripes.set(x, y, v, 0, 0);
        }
    const CellAverages cells = decode::averageCells(stripes.view(), FitStretch, {});
    for (std::size_t k = 0; k < zx::CellCount; ++k) EXPECT_NEAR(cells.linear[k].red, 1.0f / 3, 1e-6) << k;
    // A picture smaller than the grid: each pixel covers several cells.
    TestPicture tiny(2, 1);
    tiny.set(0, 0, 255, 255, 255);
    tiny.set(1, 0, 0, 0, 0);
    const CellAverages big = decode::averageCells(tiny.view(), FitStretch, {});
    EXPECT_EQ(big.linear[zx::cellOffset(15, 3)].red, 1.0f);
    EXPECT_EQ(big.linear[zx::cellOffset(16, 20)].red, 0.0f);
}

// Every byte layout of the same picture gives the same averages.
TEST(CellAverages, AllPixelLayoutsAgree) {
    std::mt19937 random(7);
    TestPicture reference(70, 50);
    std::vector<std::uint8_t> values(70 * 50);
    for (auto& v : values) v = static_cast<std::uint8_t>(random());
    const auto paint = [&](TestPicture& p, bool grey) {
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 70; ++x) {
                const std::uint8_t v = values[static_cast<std::size_t>(y * 70 + x)];
                p.set(x, y, v, grey ? v : static_cast<std::uint8_t>(255 - v), grey ? v : static_cast<std::uint8_t>(v / 2));
            }
    };
    for (bool grey : {false, true}) {
        paint(reference, grey);
        const CellAverages expected = decode::averageCells(reference.view(), FitCrop, {});
        for (PixelLayout layout : {PixelRgbx, PixelBgrx, PixelRgba, PixelBgra, PixelGrey}) {
            if (layout == PixelGrey && !grey) continue;
            TestPicture other(70, 50, layout);
            paint(other, grey);
            const CellAverages got = decode::averageCells(other.view(), FitCrop, {});
            for (std::size_t k = 0; k < zx::CellCount; ++k) {
                EXPECT_NEAR(got.linear[k].red, expected.linear[k].red, 1e-5) << layout;
                EXPECT_NEAR(got.linear[k].blue, expected.linear[k].blue, 1e-5) << layout;
            }
        }
    }
}

// Transparent pixels show the pad colour.
TEST(CellAverages, AlphaIsCompositedOverThePadColour) {
    TestPicture clear(64, 48, PixelRgba);
    clear.fill(255, 0, 0, 0);
    ImportOptions o = options(MatchScreen);
    o.padIndex = 11;
    EXPECT_EQ(countOf(decode::convertPicture(clear.view(), o), 11), 768);
    TestPicture half(64, 48, PixelBgra);
    half.fill(255, 255, 255, 128);
    o.padIndex = 0;
    EXPECT_EQ(countOf(decode::convertPicture(half.view(), o), 6), 768);  // half the light of white
}

TEST(ConvertPicture, AnEmptyPictureIsAllPad) {
    ImportOptions o;
    o.padIndex = 30;
    EXPECT_EQ(countOf(decode::convertPicture(Srgb8Image{}, o), 30), 768);
}

// A palette picture read through its colour table, opacity and all, gives the
// averages of the same picture spelt out pixel by pixel.
TEST(CellAverages, PalettePicturesAgreeWithTheirColours) {
    std::mt19937 random(11);
    std::vector<std::uint32_t> colors(20);
    for (auto& c : colors) c = static_cast<std::uint32_t>(random());
    colors[3] |= 0xFF000000u;  // one opaque and one clear entry among the rest
    colors[4] &= 0x00FFFFFFu;
    TestPicture spelt(70, 50, PixelRgba);
    std::vector<std::uint8_t> indices(70 * 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 70; ++x) {
            // Mostly in the table; index 250 lies past it and reads as clear.
            const std::uint8_t i = (x + y) % 37 == 0 ? 250 : static_cast<std::uint8_t>(random() % colors.size());
            indices[static_cast<std::size_t>(y * 70 + x)] = i;
            const std::uint32_t c = i < colors.size() ? colors[i] : 0;
            spelt.set(x, y, static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c),
                      static_cast<std::uint8_t>(c >> 24));
        }
    const Srgb8Image indexed{indices.data(), 70, 50, 70, PixelIndexed, colors.data(), static_cast<int>(colors.size())};
    const LinearRgb pad{0.25f, 0.5f, 0.75f};
    for (FitMode fit : {FitCrop, FitPad, FitStretch}) {
        const CellAverages expected = decode::averageCells(spelt.view(), fit, pad);
        const CellAverages got = decode::averageCells(indexed, fit, pad);
        for (std::size_t k = 0; k < zx::CellCount; ++k) {
            EXPECT_NEAR(got.linear[k].red, expected.linear[k].red, 1e-5) << fit << " " << k;
            EXPECT_NEAR(got.linear[k].green, expected.linear[k].green, 1e-5) << fit << " " << k;
            EXPECT_NEAR(got.linear[k].blue, expected.linear[k].blue, 1e-5) << fit << " " << k;
            EXPECT_EQ(got.coverage[k], expected.coverage[k]);
        }
    }
}
