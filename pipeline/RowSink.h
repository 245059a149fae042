#pragma once

#include <cstddef>
#include <cstdint>

// How a decoder hands a picture on: its shape once, then its rows one at a
// time, top to bottom as the file stores them, so no decoder holds a whole
// picture for us. What the rows become (cell sums, a reduced preview copy,
// a test's copy) is the sink's business.
namespace decode {

// The samples of one row, `width` pixels of one layout. 16-bit samples are
// native-endian unsigned shorts; alpha is straight, not premultiplied.
enum SampleLayout {
    SamplesGrey8,
    SamplesGreyAlpha8,
    SamplesRgb8,
    SamplesRgba8,
    SamplesIndexed8,  // one byte, an index into RowSamples::colors
    SamplesGrey16,
    SamplesGreyAlpha16,
    SamplesRgb16,
    SamplesRgba16,
    SamplesBgr8,  // B G R, as BMP stores it, so its rows need no copy
    // The other layouts of a picture in memory (imaging::PixelLayout), so
    // that its rows need no copy either.
    SamplesRgbx8,  // R G B, one byte unused
    SamplesBgrx8,  // B G R, one byte unused
    SamplesBgra8,  // B G R A
};

constexpr bool isSixteenBit(SampleLayout layout) {
    return layout == SamplesGrey16 || layout == SamplesGreyAlpha16 || layout == SamplesRgb16 || layout == SamplesRgba16;
}

// The transfer curve of the samples: sRGB (also what an sRGB or ICC chunk
// means to us, and what a file that says nothing is taken as), or a pure
// power law where the file states its gamma (PNG gAMA: encoded = linear^gamma).
struct Transfer {
    bool srgb = true;
    double gamma = 1.0 / 2.2;  // used only when srgb is false
};

struct PictureShape {
    int width = 0;         // of the rows handed on (after any scaled decode)
    int height = 0;
    int orientation = 1;   // EXIF 1..8: how the stored rows are turned to stand upright
    Transfer transfer;
};

struct RowSamples {
    const void* samples = nullptr;
    SampleLayout layout = SamplesRgb8;
    const std::uint32_t* colors = nullptr;  // SamplesIndexed8: 0xAARRGGBB entries
    int colorCount = 0;                     // entries past it read as transparent black
};

class RowSink {
public:
    virtual ~RowSink() = default;
    // Once, before the first row.
    virtual void begin(const PictureShape& shape) = 0;
    // Row y (0 .. height - 1), each exactly once, in increasing y.
    virtual void row(int y, const RowSamples& row) = 0;
};

}  // namespace decode
