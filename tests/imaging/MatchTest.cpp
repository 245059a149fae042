// The colour science of picture import, on small pictures made here.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "imaging/CellAverages.h"
#include "imaging/CellBlur.h"
#include "imaging/ColorSpaces.h"
#include "imaging/ConvertPicture.h"
#include "pipeline/PictureCells.h"

using namespace imaging;

namespace {

// An RGB picture we own, with a view of it for the import.
struct TestPicture {
    int width, height;
    PixelLayout layout = PixelRgb;
    std::vector<std::uint8_t> bytes;

    TestPicture(int w, int h, PixelLayout l = PixelRgb)
        : width(w), height(h), layout(l), bytes(static_cast<std::size_t>(w * h * channelOffsets(l).bytesPerPixel)) {}
    void set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        const ChannelOffsets o = channelOffsets(layout);
        std::uint8_t* p = bytes.data() + (y * width + x) * o.bytesPerPixel;
        p[o.red] = r;
        p[o.green] = g;
        p[o.blue] = b;
        if (o.alpha >= 0) p[o.alpha] = a;
    }
    void fill(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) set(x, y, r, g, b, a);
    }
    Srgb8Image view() const {
        return {bytes.data(), width, height, static_cast<std::ptrdiff_t>(width * channelOffsets(layout).bytesPerPixel), layout};
    }
};

ImportOptions options(MatchTerms match, FitMode fit = FitCrop, DitherMode dither = DitherNone) {
    ImportOptions o;
    o.match = match;
    o.fit = fit;
    o.dither = dither;
    return o;
}

int countOf(const CellIndices& cells, int index) { return static_cast<int>(std::count(cells.begin(), cells.end(), index)); }

}  // namespace

TEST(ColorSpaces, SrgbTransferCurveAndItsTable) {
    EXPECT_EQ(linearFromSrgb8(0), 0.0f);
    EXPECT_EQ(linearFromSrgb8(255), 1.0f);
    EXPECT_NEAR(linearFromSrgb8(10), 10 / 255.0 / 12.92, 1e-7);  // on the linear toe
    EXPECT_NEAR(linearFromSrgb8(188), 0.50289, 1e-5);
    EXPECT_NEAR(linearFromSrgb8(127), 0.21223, 1e-5);
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ(srgb8FromLinear(linearFromSrgb8(static_cast<std::uint8_t>(v))), v);
        EXPECT_NEAR(linearFixedOfSrgb8()[static_cast<std::size_t>(v)] / double(LinearScale), linearFromSrgb8(static_cast<std::uint8_t>(v)), 0.5 / LinearScale);
    }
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
    for (const Case& c : cases) {
        const Oklab got = oklabFromLinear(c.linear);
        EXPECT_NEAR(got.lightness, c.expected.lightness, 2e-4);
        EXPECT_NEAR(got.a, c.expected.a, 2e-4);
        EXPECT_NEAR(got.b, c.expected.b, 2e-4);
    }
}

TEST(MixColors, ScreenTermsAreTheLinearMeanOfInkAndPaper) {
    const MixColors& screen = mixColors(MatchScreen);
    // White on black bright, yellow on blue bright, cyan on red bright, green
    // on magenta bright: all a linear grey of one half.
    for (int i : {6, 7, 8, 9}) EXPECT_EQ(screen.linear[static_cast<std::size_t>(i)], (LinearRgb{0.5f, 0.5f, 0.5f})) << i;
    const float lit = linearFromSrgb8(192);
    EXPECT_EQ(screen.linear[2], (LinearRgb{lit / 2, lit / 2, lit / 2}));    // white on black
    EXPECT_EQ(screen.linear[20], (LinearRgb{1.0f, 0.5f, 0.0f}));            // yellow on red bright
    EXPECT_EQ(screen.linear[10], (LinearRgb{lit, lit, lit}));                // white on white
    const MixColors& display = mixColors(MatchDisplay);
    EXPECT_EQ(display.linear[6], (LinearRgb{linearFromSrgb8(127), linearFromSrgb8(127), linearFromSrgb8(127)}));
}

// Mixes that look alike in one terms look alike in the other, and the nearest
// of equal ones is always the lowest index; 72 never comes out.
TEST(Match, EqualColoursGoToTheLowestIndex) {
    for (MatchTerms terms : {MatchScreen, MatchDisplay}) {
        const MixColors& mixes = mixColors(terms);
        for (int i = 0; i < palette::EntryCount; ++i) {
            int lowestEqual = i;
            for (int j = 0; j < i; ++j)
                if (palette::displayColor(j) == palette::displayColor(i)) {
                    lowestEqual = j;
                    break;
                }
            EXPECT_EQ(nearestMix(mixes.oklab[static_cast<std::size_t>(i)], mixes), lowestEqual) << terms << " " << i;
        }
    }
}

TEST(Match, UniformGrey188IsWhiteOnBlackBrightOnScreenAndLightGreyOnDisplay) {
    TestPicture grey(64, 48);
    grey.fill(188, 188, 188);
    const CellIndices screen = decode::convertPicture(grey.view(), options(MatchScreen));
    EXPECT_EQ(countOf(screen, 6), 768);  // white ink on black paper, bright
    const CellIndices display = decode::convertPicture(grey.view(), options(MatchDisplay));
    EXPECT_EQ(countOf(display, 10), 768);  // display colour 192, 192, 192
}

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

// A 128 x 24 picture, white 8 x 4 rectangle at (48, 4) on black: each fit
// puts it at its own cells.
TEST(Fit, CropPadAndStretchPlaceAKnownRectangle) {
    TestPicture picture(128, 24);
    for (int y = 4; y < 8; ++y)
        for (int x = 48; x < 56; ++x) picture.set(x, y, 255, 255, 255);
    struct Case {
        FitMode fit;
        int left, right, top, bottom;        // the white cells
        int pictureTop, pictureBottom;       // rows the picture covers; the rest are pad
    };
    const Case cases[] = {
        {FitCrop, 0, 7, 4, 7, 0, 23},       // the centre 32 x 24 pixels, one pixel a cell
        {FitPad, 12, 13, 10, 10, 9, 14},    // four pixels a cell, six rows in the middle
        {FitStretch, 12, 13, 4, 7, 0, 23},  // four pixels a cell across, one down
    };
    for (const Case& c : cases) {
        ImportOptions o = options(MatchScreen, c.fit);
        o.padIndex = 54;  // blue on blue
        const CellIndices cells = decode::convertPicture(picture.view(), o);
        for (int y = 0; y < zx::Rows; ++y)
            for (int x = 0; x < zx::Columns; ++x) {
                const bool white = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
                const bool inPicture = y >= c.pictureTop && y <= c.pictureBottom;
                EXPECT_EQ(cells[zx::cellOffset(x, y)], white ? 11 : inPicture ? 0 : 54) << c.fit << " " << x << "," << y;
            }
    }
}

TEST(Fit, PlacementsKeepTheAspect) {
    const Placement tall = fitPicture(300, 900, FitPad);
    EXPECT_DOUBLE_EQ(tall.grid.height, 24);
    EXPECT_DOUBLE_EQ(tall.grid.width, 8);
    EXPECT_DOUBLE_EQ(tall.grid.x, 12);
    const Placement crop = fitPicture(300, 900, FitCrop);
    EXPECT_DOUBLE_EQ(crop.source.width, 300);
    EXPECT_DOUBLE_EQ(crop.source.height, 225);
    EXPECT_DOUBLE_EQ(crop.source.y, 337.5);
    const Placement exact = fitPicture(400, 300, FitCrop);
    EXPECT_DOUBLE_EQ(exact.source.width, 400);
    EXPECT_DOUBLE_EQ(exact.source.height, 300);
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

// Each undithered cell is the nearest mix to its average: no index is nearer.
TEST(Match, UnditheredCellsAreThePerCellOptimum) {
    std::mt19937 random(3);
    TestPicture noise(96, 72);
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 96; ++x)
            noise.set(x, y, static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()));
    for (MatchTerms terms : {MatchScreen, MatchDisplay}) {
        const MixColors& mixes = mixColors(terms);
        const CellAverages cells = decode::averageCells(noise.view(), FitCrop, {});
        const CellIndices chosen = decode::convertPicture(noise.view(), options(terms));
        for (std::size_t k = 0; k < zx::CellCount; ++k) {
            ASSERT_LT(chosen[k], palette::EntryCount);
            const Oklab want = oklabFromLinear(cells.linear[k]);
            const float best = distanceSquared(want, mixes.oklab[chosen[k]]);
            for (const Oklab& other : mixes.oklab) EXPECT_LE(best, distanceSquared(want, other));
        }
    }
}

// Red exactly half-way in light between red-on-red and bright red-on-red.
TEST(Diffusion, AColourBetweenTwoMixesDithersIntoBoth) {
    const MixColors& screen = mixColors(MatchScreen);
    const float middle = (screen.linear[14].red + screen.linear[15].red) / 2;
    TestPicture red(64, 48);
    red.fill(srgb8FromLinear(middle), 0, 0);
    const CellIndices plain = decode::convertPicture(red.view(), options(MatchScreen));
    EXPECT_EQ(countOf(plain, plain[0]), 768);
    const CellIndices dithered = decode::convertPicture(red.view(), options(MatchScreen, FitCrop, DitherDiffuse));
    EXPECT_GT(countOf(dithered, 14), 768 / 3);
    EXPECT_GT(countOf(dithered, 15), 768 / 3);
    EXPECT_EQ(countOf(dithered, 14) + countOf(dithered, 15), 768);
}

namespace {

double blurredError(const CellAverages& source, const CellIndices& cells, const MixColors& mixes) {
    std::array<LinearRgb, zx::CellCount> shown{};
    for (std::size_t k = 0; k < zx::CellCount; ++k) shown[k] = mixes.linear[cells[k]];
    const auto a = blurCells(source.linear), b = blurCells(shown);
    double sum = 0;
    for (std::size_t k = 0; k < zx::CellCount; ++k) sum += std::sqrt(distanceSquared(oklabFromLinear(a[k]), oklabFromLinear(b[k])));
    return sum / zx::CellCount;
}

}  // namespace

TEST(Diffusion, LowersTheErrorOfTheBlurredPicture) {
    // Two smooth ramps: grey across, a colour sweep down.
    TestPicture ramp(256, 192);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) ramp.set(x, y, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y * 4 / 3), static_cast<std::uint8_t>((x + y) / 2));
    for (MatchTerms terms : {MatchScreen, MatchDisplay}) {
        const MixColors& mixes = mixColors(terms);
        const CellAverages source = decode::averageCells(ramp.view(), FitCrop, {});
        const double plain = blurredError(source, decode::convertPicture(ramp.view(), options(terms)), mixes);
        const double dithered = blurredError(source, decode::convertPicture(ramp.view(), options(terms, FitCrop, DitherDiffuse)), mixes);
        EXPECT_LT(dithered, plain * 0.8) << terms;
        ImportOptions none = options(terms, FitCrop, DitherDiffuse);
        none.strength = 0;
        EXPECT_EQ(decode::convertPicture(ramp.view(), none), decode::convertPicture(ramp.view(), options(terms)));
    }
}

// Saturated colours the mixes cannot reach do not let the error run away:
// a pure colour area stays its nearest mix.
TEST(Diffusion, SaturatedAreasStayPut) {
    TestPicture orange(64, 48);
    orange.fill(255, 64, 0);
    const CellIndices plain = decode::convertPicture(orange.view(), options(MatchScreen));
    const CellIndices dithered = decode::convertPicture(orange.view(), options(MatchScreen, FitCrop, DitherDiffuse));
    std::set<int> used(dithered.begin(), dithered.end());
    EXPECT_LE(used.size(), 3u);
    EXPECT_TRUE(used.count(plain[0]));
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
