/*
 * Adds decoded picture rows to running sums, whatever sample layout they come in. begin prepares
 * the fit and the 8-bit table, then row picks the pixel reader for each row's layout. The 16-bit
 * and palette tables are built by the first row that needs them and kept for later ones, so begin
 * must run before the rows of each picture.
 */
#include "decode/CellSink.h"

#include "decode/Orientation.h"

namespace decode {

namespace {

imaging::SampleTransfer transferOf(const Transfer& t) { return {t.srgb, t.gamma}; }

// Channel offsets within a pixel, counted in samples.
constexpr imaging::ChannelOffsets Grey{1, 0, 0, 0, -1};
// Grey serves as red, green and blue from sample 0, and alpha follows at 1; a last value of -1
// means no alpha.
constexpr imaging::ChannelOffsets GreyAlpha{2, 0, 0, 0, 1};
constexpr imaging::ChannelOffsets Rgb{3, 0, 1, 2, -1};
constexpr imaging::ChannelOffsets Rgba{4, 0, 1, 2, 3};
constexpr imaging::ChannelOffsets Bgr{3, 2, 1, 0, -1};

}  // namespace

void CellSink::begin(const PictureShape& shape) {
    shape_ = shape;
    begun_ = true;
    rows_ = 0;
    // The fit needs the upright size, while sums_ takes the stored size and the orientation: 400 x
    // 300 at orientation 6 is fitted as 300 x 400.
    const PictureSize upright = uprightSize({shape.width, shape.height}, shape.orientation);
    sums_.begin(shape.width, shape.height, shape.orientation, imaging::fitPicture(upright.width, upright.height, fit_));
    const imaging::SampleTransfer transfer = transferOf(shape.transfer);
    table8_ = transfer == imaging::SampleTransfer{} && adjustments_ == imaging::Adjustments{}
                  ? imaging::srgbTable8()
                  : imaging::linearTable8(transfer, adjustments_);
    // Both tables depend on this picture's transfer, so none may carry over. A count of -1 matches
    // no real palette, which makes the first indexed row build its table even if its colours are
    // null.
    table16_.clear();
    indexedColors_ = nullptr;
    indexedCount_ = -1;
}

const imaging::IndexedTable& CellSink::tableOf(const RowSamples& row) {
    // The palette is compared by address and count, not by content, so its colours must stay
    // unchanged between rows that share them.
    if (row.colors != indexedColors_ || row.colorCount != indexedCount_) {
        indexed_ = imaging::indexedTable(row.colors, row.colors ? row.colorCount : 0, table8_.data());
        indexedColors_ = row.colors;
        indexedCount_ = row.colorCount;
    }
    return indexed_;
}

void CellSink::row(int y, const RowSamples& row) {
    using namespace imaging;
    ++rows_;
    const auto* bytes = static_cast<const std::uint8_t*>(row.samples);
    const auto* shorts = static_cast<const std::uint16_t*>(row.samples);
    const std::uint16_t* t8 = table8_.data();
    const bool deep = isSixteenBit(row.layout);
    if (deep && table16_.empty()) table16_ = linearTable16(transferOf(shape_.transfer), adjustments_);
    // Taken only after the table is filled, since filling it replaces the storage; for 8-bit
    // layouts it goes unused.
    const float* t16 = table16_.data();
    switch (row.layout) {
    case SamplesGrey8: return sums_.addRow(y, Bytes8Pixels<1, false>{bytes, Grey, t8});
    case SamplesGreyAlpha8: return sums_.addRow(y, Bytes8Pixels<2, true>{bytes, GreyAlpha, t8});
    case SamplesRgb8: return sums_.addRow(y, Bytes8Pixels<3, false>{bytes, Rgb, t8});
    case SamplesBgr8: return sums_.addRow(y, Bytes8Pixels<3, false>{bytes, Bgr, t8});
    case SamplesRgba8: return sums_.addRow(y, Bytes8Pixels<4, true>{bytes, Rgba, t8});
    case SamplesIndexed8: return sums_.addRow(y, IndexedPixels{bytes, &tableOf(row)});
    case SamplesGrey16: return sums_.addRow(y, Samples16Pixels<1, false>{shorts, Grey, t16});
    case SamplesGreyAlpha16: return sums_.addRow(y, Samples16Pixels<2, true>{shorts, GreyAlpha, t16});
    case SamplesRgb16: return sums_.addRow(y, Samples16Pixels<3, false>{shorts, Rgb, t16});
    case SamplesRgba16: return sums_.addRow(y, Samples16Pixels<4, true>{shorts, Rgba, t16});
    }
}

}  // namespace decode
