// The cell sums fed row by row through the import's sink: every EXIF
// orientation, narrow and wide pictures, 16-bit samples, a stated gamma,
// transparency and the pad index.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "imaging/ColorSpaces.h"
#include "imaging/ConvertPicture.h"
#include "pipeline/CellSink.h"
#include "pipeline/Orientation.h"

namespace {

using decode::CellSink;
using decode::PictureShape;
using decode::RowSamples;

// An upright RGB picture of random pixels.
struct Upright {
    int width, height;
    std::vector<std::uint8_t> rgb;
    Upright(int w, int h, unsigned seed) : width(w), height(h), rgb(static_cast<std::size_t>(w * h * 3)) {
        std::mt19937 random(seed);
        for (auto& b : rgb) b = static_cast<std::uint8_t>(random());
    }
    const std::uint8_t* at(int x, int y) const { return rgb.data() + (y * width + x) * 3; }
};

// The same picture as a file with this orientation stores it, fed to a sink.
void feedStored(const Upright& upright, int orientation, decode::RowSink& sink) {
    const bool swap = decode::swapsSides(orientation);
    const decode::PictureSize stored{swap ? upright.height : upright.width, swap ? upright.width : upright.height};
    sink.begin({stored.width, stored.height, orientation, {}});
    std::vector<std::uint8_t> row(static_cast<std::size_t>(stored.width) * 3);
    for (int y = 0; y < stored.height; ++y) {
        for (int x = 0; x < stored.width; ++x) {
            const decode::PixelAt u = decode::uprightPixel({x, y}, stored, orientation);
            std::copy_n(upright.at(u.x, u.y), 3, row.data() + x * 3);
        }
        sink.row(y, {row.data(), decode::SamplesRgb8});
    }
}

imaging::CellAverages averagesOf(const Upright& picture, int orientation, imaging::FitMode fit) {
    CellSink sink(fit);
    feedStored(picture, orientation, sink);
    EXPECT_TRUE(sink.complete());
    return sink.averages({});
}

void expectSameAverages(const imaging::CellAverages& got, const imaging::CellAverages& want, const std::string& what) {
    for (std::size_t k = 0; k < zx::CellCount; ++k) {
        ASSERT_NEAR(got.linear[k].red, want.linear[k].red, 1e-5) << what << " cell " << k;
        ASSERT_NEAR(got.linear[k].green, want.linear[k].green, 1e-5) << what << " cell " << k;
        ASSERT_NEAR(got.linear[k].blue, want.linear[k].blue, 1e-5) << what << " cell " << k;
        ASSERT_NEAR(got.coverage[k], want.coverage[k], 1e-5) << what << " cell " << k;
    }
}

}  // namespace

// Whatever way a file stores its rows, the upright picture gives the same
// cells as the same picture stored upright, also where pixels straddle
// cell edges and in every fit.
TEST(CellSink, EveryOrientationGivesTheUprightPicturesCells) {
    const Upright pictures[] = {Upright(70, 45, 1), Upright(41, 77, 2), Upright(13, 9, 3), Upright(300, 200, 4)};
    for (const Upright& picture : pictures)
        for (imaging::FitMode fit : {imaging::FitCrop, imaging::FitPad, imaging::FitStretch}) {
            const imaging::CellAverages upright = averagesOf(picture, 1, fit);
            for (int orientation = 2; orientation <= 8; ++orientation)
                expectSameAverages(averagesOf(picture, orientation, fit), upright,
                                   std::to_string(picture.width) + "x" + std::to_string(picture.height) + " orientation " +
                                       std::to_string(orientation) + " fit " + std::to_string(fit));
        }
}

// A picture only a few pixels wide sums its rows down before splitting
// them into cells; the averages are those of the whole rows of each cell.
TEST(CellSink, NarrowPicturesAverageTheirCellRowsExactly) {
    for (int width : {1, 4, 16}) {
        const int height = 24 * 50;
        Upright picture(width, height, 5);
        const imaging::CellAverages got = averagesOf(picture, 1, imaging::FitStretch);
        for (int r = 0; r < zx::Rows; ++r)
            for (int c = 0; c < zx::Columns; ++c) {
                // Stretched: cell column c covers pixel columns [c w / 32, (c + 1) w / 32).
                double red = 0, area = 0;
                for (int y = r * 50; y < (r + 1) * 50; ++y)
                    for (int x = 0; x < width; ++x) {
                        const double x0 = std::max<double>(x, c * width / 32.0), x1 = std::min<double>(x + 1, (c + 1) * width / 32.0);
                        if (x1 <= x0) continue;
                        red += (x1 - x0) * imaging::linearFixedOfSrgb8()[picture.at(x, y)[0]] / double(imaging::LinearScale);
                        area += x1 - x0;
                    }
                ASSERT_NEAR(got.linear[zx::cellOffset(c, r)].red, red / area, 1e-5) << width << " " << c << "," << r;
            }
    }
}

// 16-bit samples are read at full precision, and a stated power law
// replaces the sRGB curve.
TEST(CellSink, SixteenBitSamplesAndAStatedGamma) {
    struct Case {
        decode::Transfer transfer;
        std::uint16_t sample;
        double linear;
    };
    const Case cases[] = {
        {{}, 0x8040, imaging::linearFromSrgb(0x8040 / 65535.0)},
        {{}, 0x0101, imaging::linearFromSrgb(0x0101 / 65535.0)},
        {{false, 1.0}, 0x8000, 0x8000 / 65535.0},
        {{false, 1 / 2.2}, 0x4000, std::pow(0x4000 / 65535.0, 2.2)},
        {{false, 0.5}, 0xC000, std::pow(0xC000 / 65535.0, 2.0)},
    };
    for (const Case& c : cases) {
        CellSink sink(imaging::FitStretch);
        const std::vector<std::uint16_t> row(64, c.sample);
        sink.begin({64, 48, 1, c.transfer});
        for (int y = 0; y < 48; ++y) sink.row(y, {row.data(), decode::SamplesGrey16});
        const imaging::CellAverages cells = sink.averages({});
        EXPECT_NEAR(cells.linear[100].red, c.linear, 2e-6) << c.sample;
        EXPECT_NEAR(cells.linear[100].blue, c.linear, 2e-6) << c.sample;
    }
    // The same gamma on 8-bit samples.
    CellSink sink(imaging::FitStretch);
    const std::vector<std::uint8_t> row(64 * 3, 128);
    sink.begin({64, 48, 1, {false, 1.0}});
    for (int y = 0; y < 48; ++y) sink.row(y, {row.data(), decode::SamplesRgb8});
    EXPECT_NEAR(sink.averages({}).linear[5].green, 128 / 255.0, 1e-4);
}

// Fully transparent pixels are the pad index itself, not the first mix of
// its colour; half transparent ones blend with it.
TEST(CellSink, TransparentPixelsAreExactlyThePadIndex) {
    for (int pad : {0, 1, 3, 9, 17, 43, 71}) {
        imaging::ImportOptions options;
        options.padIndex = pad;
        for (imaging::DitherMode dither : {imaging::DitherNone, imaging::DitherDiffuse}) {
            options.dither = dither;
            for (decode::SampleLayout layout : {decode::SamplesRgba8, decode::SamplesRgba16, decode::SamplesGreyAlpha8}) {
                CellSink sink(options.fit);
                const std::vector<std::uint16_t> row(64 * 4, 0);  // enough zero bytes for any of the layouts
                sink.begin({64, 48, 1, {}});
                for (int y = 0; y < 48; ++y) sink.row(y, {row.data(), layout});
                const imaging::CellIndices cells = imaging::matchAverages(sink.averages(imaging::padLinearOf(options)), options);
                EXPECT_EQ(std::count(cells.begin(), cells.end(), pad), 768) << pad << " layout " << layout;
            }
        }
    }
}

// A palette row reads its colours' opacity; indices past the table are
// transparent.
TEST(CellSink, PaletteRowsReadTheirTable) {
    const std::uint32_t colors[] = {0xFFFFFFFFu, 0x00FF0000u};
    const std::vector<std::uint8_t> white(64, 0), clear(64, 1), past(64, 7);
    imaging::ImportOptions options;
    options.padIndex = 9;
    const auto whiteIndex = [&] {
        CellSink sink(options.fit);
        const std::vector<std::uint8_t> rgb(64 * 3, 255);
        sink.begin({64, 48, 1, {}});
        for (int y = 0; y < 48; ++y) sink.row(y, {rgb.data(), decode::SamplesRgb8});
        return imaging::matchAverages(sink.averages(imaging::padLinearOf(options)), options)[0];
    }();
    ASSERT_NE(whiteIndex, 9);
    for (const auto* row : {&white, &clear, &past}) {
        CellSink sink(options.fit);
        sink.begin({64, 48, 1, {}});
        for (int y = 0; y < 48; ++y) sink.row(y, {row->data(), decode::SamplesIndexed8, colors, 2});
        const imaging::CellIndices cells = imaging::matchAverages(sink.averages(imaging::padLinearOf(options)), options);
        EXPECT_EQ(cells[0], row == &white ? whiteIndex : 9);
    }
}

// The same pixels in every 8-bit layout sum alike: the opaque layouts are
// summed two pixels a step (then the odd one), the alpha ones a pixel at a
// time, so widths whose cells hold odd and even counts of whole pixels, and
// a row that ends on the last byte of its buffer (no read past it), all
// give the RGB row's averages.
TEST(CellSink, EveryEightBitLayoutSumsTheSamePixelsAlike) {
    struct Layout {
        decode::SampleLayout layout;
        int bytes, red, green, blue, alpha;  // offsets; alpha -1: none, -2: a filler byte
    };
    const Layout layouts[] = {{decode::SamplesBgr8, 3, 2, 1, 0, -1},  {decode::SamplesRgbx8, 4, 0, 1, 2, -2},
                              {decode::SamplesBgrx8, 4, 2, 1, 0, -2}, {decode::SamplesRgba8, 4, 0, 1, 2, 3},
                              {decode::SamplesBgra8, 4, 2, 1, 0, 3}};
    for (const int width : {33, 97, 130, 301, 1001}) {
        const Upright picture(width, 50, static_cast<unsigned>(width));
        const imaging::CellAverages want = averagesOf(picture, 1, imaging::FitStretch);
        for (const Layout& l : layouts) {
            CellSink sink(imaging::FitStretch);
            sink.begin({width, picture.height, 1, {}});
            for (int y = 0; y < picture.height; ++y) {
                // A buffer of exactly the row's bytes, so that a read past its end is caught by the sanitizer.
                std::vector<std::uint8_t> row(static_cast<std::size_t>(width * l.bytes), 0xA5);
                for (int x = 0; x < width; ++x) {
                    std::uint8_t* p = row.data() + x * l.bytes;
                    p[l.red] = picture.at(x, y)[0];
                    p[l.green] = picture.at(x, y)[1];
                    p[l.blue] = picture.at(x, y)[2];
                    if (l.alpha >= 0) p[l.alpha] = 255;
                }
                sink.row(y, {row.data(), l.layout});
            }
            const imaging::CellAverages got = sink.averages({});
            const std::string what = "width " + std::to_string(width) + " layout " + std::to_string(l.layout);
            if (l.alpha == 3) {
                expectSameAverages(got, want, what);
            } else {
                for (std::size_t k = 0; k < zx::CellCount; ++k) {
                    ASSERT_EQ(got.linear[k].red, want.linear[k].red) << what << " cell " << k;
                    ASSERT_EQ(got.linear[k].green, want.linear[k].green) << what << " cell " << k;
                    ASSERT_EQ(got.linear[k].blue, want.linear[k].blue) << what << " cell " << k;
                }
            }
        }
    }
}

// A palette row sums two channels a 64-bit word in runs of pixels: white
// and near-white opaque colours, the largest values, over cells of more
// than one run, and translucent ones, give the averages of the same pixels
// as RGBA samples.
TEST(CellSink, PaletteRowsSumLikeTheirRgbaPixels) {
    std::mt19937 random(11);
    std::array<std::uint32_t, 256> colors{};
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const std::uint32_t alpha = i < 128 ? 255 : random() & 0xFF;
        colors[i] = alpha << 24 | (i < 64 ? 0xFFFFFFu - (random() & 0x030303u) : random() & 0xFFFFFFu);
    }
    for (const int width : {97, 32 * 300 + 7}) {
        const int height = 30;
        CellSink indexed(imaging::FitStretch), rgba(imaging::FitStretch);
        indexed.begin({width, height, 1, {}});
        rgba.begin({width, height, 1, {}});
        std::vector<std::uint8_t> indices(static_cast<std::size_t>(width)), samples(static_cast<std::size_t>(width) * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Mostly the brightest colours, so a run's sums come near the top of their lane.
                const auto i = static_cast<std::uint8_t>(random() % 4 ? random() % 64 : random() % 256);
                indices[static_cast<std::size_t>(x)] = i;
                const std::uint32_t c = colors[i];
                std::uint8_t* p = samples.data() + x * 4;
                p[0] = static_cast<std::uint8_t>(c >> 16);
                p[1] = static_cast<std::uint8_t>(c >> 8);
                p[2] = static_cast<std::uint8_t>(c);
                p[3] = static_cast<std::uint8_t>(c >> 24);
            }
            indexed.row(y, {indices.data(), decode::SamplesIndexed8, colors.data(), 256});
            rgba.row(y, {samples.data(), decode::SamplesRgba8});
        }
        expectSameAverages(indexed.averages({}), rgba.averages({}), "width " + std::to_string(width));
    }
}
