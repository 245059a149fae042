#pragma once

#include <vector>

#include "imaging/LinearSamples.h"
#include "imaging/PixelReaders.h"
#include "imaging/ReducedCopy.h"
#include "imaging/Srgb8Image.h"
#include "pipeline/RowSink.h"

// The one reduced, upright copy of a picture for the import dialog's live
// preview, of a file's rows or of a picture in memory: whole blocks of
// factor x factor source pixels averaged in linear light, at least 8 x 8
// pixels a cell kept, at most MostPixels in all. The import itself then
// converts the whole picture, so the preview's reduction never reaches the
// cells imported.
namespace decode {

class PreviewSink : public RowSink {
public:
    static constexpr std::size_t MostPixels = std::size_t{1} << 20;

    void begin(const PictureShape& shape) override;
    void row(int y, const RowSamples& row) override;

    // The copy, once every row has come: RGBA, straight alpha.
    const imaging::ReducedCopy& copy();
    imaging::Srgb8Image pixels() { return copy().view(); }  // valid while this sink lives
    int factor() const { return factor_; }

private:
    struct Sum {
        double red = 0, green = 0, blue = 0, opacity = 0;  // opacity 0..1 per pixel
        double pixels = 0;  // in the block (fewer than factor squared where the picture is narrower)
    };
    template <typename Pixels>
    void add(int y, const Pixels& px);

    PictureShape shape_;
    int factor_ = 1;
    int width_ = 0, height_ = 0;  // of the copy, upright
    std::vector<Sum> sums_;
    // The block a stored pixel falls in: the index into sums_ is its
    // column's part plus its row's, -1 past the last whole block.
    std::vector<int> columnPart_, rowPart_;
    imaging::ReducedCopy copy_;
    bool made_ = false;
    imaging::LinearTable8 table8_{};
    std::vector<float> table16_;
    imaging::IndexedTable indexed_;
};

// The preview's copy of a picture in memory (a pasted one).
imaging::ReducedCopy reducedCopyOf(const imaging::Srgb8Image& image);

}  // namespace decode
