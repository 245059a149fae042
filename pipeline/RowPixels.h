#pragma once

#include <cstdint>

#include "imaging/PixelReaders.h"
#include "pipeline/RowSink.h"

// One decoded row as the reader of its sample layout, handed to `use`: the
// one place that knows where each layout keeps its channels. t8 and t16 turn
// 8-bit and 16-bit samples into linear light; indexed is the colour table of
// an indexed row (unused for the others).
namespace decode {

// Channel offsets within a pixel of each layout, counted in samples.
namespace channels {
inline constexpr imaging::ChannelOffsets Grey{1, 0, 0, 0, -1};
inline constexpr imaging::ChannelOffsets GreyAlpha{2, 0, 0, 0, 1};
inline constexpr imaging::ChannelOffsets Rgb{3, 0, 1, 2, -1};
inline constexpr imaging::ChannelOffsets Rgba{4, 0, 1, 2, 3};
inline constexpr imaging::ChannelOffsets Bgr{3, 2, 1, 0, -1};
inline constexpr imaging::ChannelOffsets Rgbx{4, 0, 1, 2, -1};
inline constexpr imaging::ChannelOffsets Bgrx{4, 2, 1, 0, -1};
inline constexpr imaging::ChannelOffsets Bgra{4, 2, 1, 0, 3};
}  // namespace channels

template <typename Use>
void withRowPixels(const RowSamples& row, const std::uint16_t* t8, const float* t16, const imaging::IndexedTable* indexed,
                   Use&& use) {
    using namespace imaging;
    using namespace channels;
    const auto* bytes = static_cast<const std::uint8_t*>(row.samples);
    const auto* shorts = static_cast<const std::uint16_t*>(row.samples);
    switch (row.layout) {
    case SamplesGrey8: return use(Bytes8Pixels<Grey>{bytes, t8});
    case SamplesGreyAlpha8: return use(Bytes8Pixels<GreyAlpha>{bytes, t8});
    case SamplesRgb8: return use(Bytes8Pixels<Rgb>{bytes, t8});
    case SamplesBgr8: return use(Bytes8Pixels<Bgr>{bytes, t8});
    case SamplesRgba8: return use(Bytes8Pixels<Rgba>{bytes, t8});
    case SamplesRgbx8: return use(Bytes8Pixels<Rgbx>{bytes, t8});
    case SamplesBgrx8: return use(Bytes8Pixels<Bgrx>{bytes, t8});
    case SamplesBgra8: return use(Bytes8Pixels<Bgra>{bytes, t8});
    case SamplesIndexed8: return use(IndexedPixels{bytes, indexed});
    case SamplesGrey16: return use(Samples16Pixels<1, false>{shorts, Grey, t16});
    case SamplesGreyAlpha16: return use(Samples16Pixels<2, true>{shorts, GreyAlpha, t16});
    case SamplesRgb16: return use(Samples16Pixels<3, false>{shorts, Rgb, t16});
    case SamplesRgba16: return use(Samples16Pixels<4, true>{shorts, Rgba, t16});
    }
}

}  // namespace decode
