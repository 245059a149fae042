// Converting a picture allocates nothing, counted by the allocation tests'
// own global allocator (a program of their own).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/CountingAllocator.h"
#include "imaging/ConvertPicture.h"
#include "model/Palette.h"
#include "pipeline/PictureCells.h"

// Converting decoded pixels needs no memory beyond the picture itself: no
// copy of it in floating point, no buffer per row, whatever the options.
TEST(Allocation, NoneWhileConvertingAPicture) {
    std::vector<std::uint8_t> rgb(300 * 200 * 3), indices(300 * 200);
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 7);
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>(i % 5);
    const std::uint32_t colors[5] = {0xFF000000u, 0x80FF0000u, 0xFF00FF00u, 0x000000FFu, 0xFFFFFFFFu};
    const imaging::Srgb8Image pictures[] = {
        {rgb.data(), 300, 200, 900, imaging::PixelRgb},
        {rgb.data(), 225, 200, 900, imaging::PixelRgba},
        {indices.data(), 300, 200, 300, imaging::PixelIndexed, colors, 5},
    };
    imaging::ImportOptions searched;
    searched.dither = imaging::DitherSearch;
    decode::convertPicture(pictures[0], {});  // the colour tables are built once, on first use
    decode::convertPicture(pictures[0], searched);  // and the search's
    const long before = allocationCount();
    for (const imaging::Srgb8Image& picture : pictures)
        for (imaging::FitMode fit : {imaging::FitCrop, imaging::FitPad, imaging::FitStretch})
            for (imaging::DitherMode dither : {imaging::DitherNone, imaging::DitherDiffuse, imaging::DitherSearch}) {
                imaging::ImportOptions options;
                options.fit = fit;
                options.dither = dither;
                options.match = dither == imaging::DitherNone ? imaging::MatchScreen : imaging::MatchDisplay;
                const imaging::CellIndices cells = decode::convertPicture(picture, options);
                EXPECT_LT(cells[100], palette::EntryCount);
            }
    EXPECT_EQ(allocationCount(), before);
}
