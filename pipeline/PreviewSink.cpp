/*
 * Builds a reduced upright RGBA copy by summing stored rows into square blocks. begin picks the
 * block size and works out, for each stored column and row, its share of the block index; row adds
 * linear samples to the blocks, and copy divides the sums and encodes them as sRGB. begin must
 * come first, and copy only after the last row, because its result is kept until the next begin.
 */
#include "pipeline/PreviewSink.h"

#include <algorithm>

#include "imaging/ColorSpaces.h"
#include "model/ZxScreen.h"
#include "pipeline/ImageRows.h"
#include "pipeline/Orientation.h"
#include "pipeline/RowPixels.h"

namespace decode {

namespace {

constexpr int PixelsPerCell = 8;

}  // namespace

void PreviewSink::begin(const PictureShape& shape) {
    shape_ = shape;
    const PictureSize upright = uprightSize({shape.width, shape.height}, shape.orientation);
    // The smaller of the two ratios wins, so neither side falls below eight pixels a cell; a small
    // picture stays at factor 1.
    factor_ = std::max(1, std::min(upright.width / (zx::Columns * PixelsPerCell), upright.height / (zx::Rows * PixelsPerCell)));
    // Each doubling cuts the count to about a quarter: from factor 1, 30000 x 100 is 3,000,000
    // pixels, over the limit of 1,048,576, and factor 2 gives 15000 x 50, or 750,000.
    const auto pixelsAt = [&](int f) { return std::size_t(std::max(1, upright.width / f)) * std::size_t(std::max(1, upright.height / f)); };
    while (pixelsAt(factor_) > MostPixels) factor_ *= 2;
    width_ = std::max(1, upright.width / factor_);
    height_ = std::max(1, upright.height / factor_);
    sums_.assign(std::size_t(width_) * std::size_t(height_), Sum{});
    // The orientation turns a stored column into an upright column, or a row
    // where it swaps the sides, and a stored row likewise.
    const PictureSize stored{shape.width, shape.height};
    const bool swaps = swapsSides(shape.orientation);
    // A row's share is already multiplied by width_, so adding the two shares gives the index.
    // With 10 columns and factor 4 the copy is 2 wide: column 7 falls in block 1, columns 8 and 9
    // get -1.
    const auto part = [&](int upright, bool column) {
        const int block = upright / factor_;
        if (column) return block < width_ ? block : -1;
        return block < height_ ? block * width_ : -1;
    };
    columnPart_.resize(std::size_t(shape.width));
    for (int x = 0; x < shape.width; ++x) {
        const PixelAt at = uprightPixel({x, 0}, stored, shape.orientation);
        // With swapped sides the stored column alone decides the upright row, so the y of 0 passed
        // above does not matter.
        columnPart_[std::size_t(x)] = swaps ? part(at.y, false) : part(at.x, true);
    }
    rowPart_.resize(std::size_t(shape.height));
    for (int y = 0; y < shape.height; ++y) {
        const PixelAt at = uprightPixel({0, y}, stored, shape.orientation);
        rowPart_[std::size_t(y)] = swaps ? part(at.x, true) : part(at.y, false);
    }
    copy_ = {};
    made_ = false;
    const imaging::SampleTransfer transfer{shape.transfer.srgb, shape.transfer.gamma};
    table8_ = imaging::linearTable8(transfer);
    table16_.clear();
}

template <typename Pixels>
void PreviewSink::add(int y, const Pixels& px) {
    if (y < 0 || y >= shape_.height) return;
    const int rowPart = rowPart_[std::size_t(y)];
    if (rowPart < 0) return;  // past the last whole block
    for (int x = 0; x < shape_.width; ++x) {
        const int columnPart = columnPart_[std::size_t(x)];
        if (columnPart < 0) continue;
        Sum& s = sums_[std::size_t(rowPart + columnPart)];
        s.red += Pixels::OpacityUnit * static_cast<double>(px.red(x));
        s.green += Pixels::OpacityUnit * static_cast<double>(px.green(x));
        s.blue += Pixels::OpacityUnit * static_cast<double>(px.blue(x));
        s.opacity += Pixels::Opaque ? 1.0 : Pixels::OpacityUnit * static_cast<double>(px.opacity(x));
        // Counted rather than taken as factor squared, since a side shorter than the factor still
        // makes one block.
        s.pixels += 1;
    }
}

void PreviewSink::row(int y, const RowSamples& row) {
    if (isSixteenBit(row.layout) && table16_.empty())
        table16_ = imaging::linearTable16({shape_.transfer.srgb, shape_.transfer.gamma});
    // Rebuilt for each indexed row, so a palette may differ between rows.
    if (row.layout == SamplesIndexed8) indexed_ = imaging::indexedTable(row.colors, row.colors ? row.colorCount : 0, table8_.data());
    withRowPixels(row, table8_.data(), table16_.data(), &indexed_, [&](const auto& pixels) { add(y, pixels); });
}

const imaging::ReducedCopy& PreviewSink::copy() {
    using namespace imaging;
    // Before any begin the sums are empty and the copy stays empty too.
    if (!made_ && !sums_.empty()) {
        made_ = true;
        copy_.rgba.resize(sums_.size() * 4);
        copy_.width = width_;
        copy_.height = height_;
        copy_.factor = factor_;
        for (std::size_t i = 0; i < sums_.size(); ++i) {
            const Sum& s = sums_[i];
            std::uint8_t* p = copy_.rgba.data() + i * 4;
            // Straight colour: the opacity-weighted mean of the visible pixels.
            const double scale = s.opacity > 0 ? 1.0 / (s.opacity * LinearScale) : 0;
            // A fully transparent block has scale 0 and so comes out black with alpha 0, avoiding
            // a division by zero.
            p[0] = srgb8FromLinear(static_cast<float>(s.red * scale));
            p[1] = srgb8FromLinear(static_cast<float>(s.green * scale));
            p[2] = srgb8FromLinear(static_cast<float>(s.blue * scale));
            // Adding 0.5 rounds to nearest: one opaque pixel among four otherwise clear ones gives
            // 63.75 + 0.5, stored as 64.
            p[3] = static_cast<std::uint8_t>(std::clamp(s.opacity / std::max(s.pixels, 1.0) * 255 + 0.5, 0.0, 255.0));
        }
    }
    return copy_;
}

imaging::ReducedCopy reducedCopyOf(const imaging::Srgb8Image& image) {
    // A negative side must not reach begin, where it would turn into a huge vector size.
    if (image.width <= 0 || image.height <= 0) return {};
    PreviewSink sink;
    handOnImage(image, sink);
    // Returned by value, as the reference from copy ends with the local sink.
    return sink.copy();
}

}  // namespace decode
