#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/SyntheticPhoto.h"
#include "pipeline/FrameConversion.h"
#include "pipeline/PictureCells.h"

// The frames of a moving picture converted one after another: where the
// decoder says which pixels changed, only the cells they touch are summed
// again, and every frame still gets exactly the cells of a whole pass.
namespace {

using imaging::PixelArea;

struct SizeCase {
    int width, height;
    imaging::FitMode fit;
};

class ChangedAreaTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ChangedAreaTest, OnlyTheCellsTouchedAreSummedAgainAndComeOutAsAWholePass) {
    const SizeCase c = GetParam();
    const SyntheticPhoto photo(c.width, c.height, 3);
    const imaging::Srgb8Image start = photo.image();
    std::vector<std::uint8_t> pixels(start.pixels, start.pixels + std::size_t(c.width) * c.height * 3);
    imaging::ImportOptions options;
    options.fit = c.fit;
    options.adjustments.gamma = 1.3f;
    for (imaging::DitherMode dither : {imaging::DitherNone, imaging::DitherDiffuse}) {
        options.dither = dither;
        decode::FrameConverter told(options, 0.02f), whole(options, 0.02f);
        std::mt19937 random(9);
        const imaging::Srgb8Image image{pixels.data(), c.width, c.height, std::ptrdiff_t(c.width) * 3, imaging::PixelRgb};
        (void)told.convert(image);
        (void)whole.convert(image);
        for (int frame = 0; frame < 40; ++frame) {
            // A small rectangle of new colour, sometimes none, sometimes on an edge.
            const int w = frame % 7 == 0 ? 0 : 1 + int(random() % 9), h = 1 + int(random() % 9);
            const int left = int(random() % unsigned(c.width - 9)), top = frame % 5 == 0 ? c.height - h : int(random() % unsigned(c.height - 9));
            const std::uint8_t colour[3] = {std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random())};
            for (int y = top; y < top + h; ++y)
                for (int x = left; x < left + w; ++x) std::copy_n(colour, 3, &pixels[(std::size_t(y) * c.width + x) * 3]);
            const decode::ConvertedFrame a = told.convert(image, PixelArea{left, top, w, h});
            const decode::ConvertedFrame b = whole.convert(image);
            ASSERT_EQ(a.exact, b.exact) << "frame " << frame;
            ASSERT_EQ(a.shown, b.shown) << "frame " << frame;
            ASSERT_EQ(a.exact, decode::convertPicture(image, options)) << "frame " << frame;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChangedAreaTest,
                         ::testing::Values(SizeCase{300, 200, imaging::FitCrop}, SizeCase{97, 61, imaging::FitPad},
                                           SizeCase{40, 300, imaging::FitStretch}, SizeCase{12, 100, imaging::FitPad}));

}  // namespace
