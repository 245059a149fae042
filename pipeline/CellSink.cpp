/*
 * Turns decoded rows into the running cell sums of one upright picture. begin fixes the
 * orientation and fit and readies the sample tables; each row is then read through the table for
 * its layout and added to sums_, from which the averages are later taken. begin must precede row,
 * since the rows depend on the shape and table8_ it leaves.
 */
#include "pipeline/CellSink.h"

#include "pipeline/Orientation.h"
#include "pipeline/RowPixels.h"

namespace decode {

namespace {

imaging::SampleTransfer transferOf(const Transfer& t) { return {t.srgb, t.gamma}; }

// Orientation 6, for example, gives swapped sides, columns not reversed and rows reversed.
imaging::StoredAxes axesOf(int orientation) {
    return {swapsSides(orientation), storedColumnsReversed(orientation), storedRowsReversed(orientation)};
}

}  // namespace

void CellSink::begin(const PictureShape& shape) {
    shape_ = shape;
    begun_ = true;
    rows_ = 0;
    const PictureSize upright = uprightSize({shape.width, shape.height}, shape.orientation);
    sums_.begin(shape.width, shape.height, axesOf(shape.orientation), imaging::fitPicture(upright.width, upright.height, options_.fit));
    // The tables stay while the transfer does: the frames of a moving
    // picture, one after another, build them once.
    const imaging::SampleTransfer transfer = transferOf(shape.transfer);
    if (!tablesBuilt_ || transfer != tableTransfer_) {
        table8_ = imaging::linearTable8(transfer, options_.adjustments);
        // Emptied, not rebuilt: row fills it again for the new transfer if a 16-bit row comes.
        table16_.clear();
        tableTransfer_ = transfer;
        tablesBuilt_ = true;
    }
    // The indexed table is derived from table8_, and a new picture may reuse a palette's address,
    // so the cached one is dropped.
    indexedColors_ = nullptr;
    indexedCount_ = -1;
}

const imaging::IndexedTable& CellSink::tableOf(const RowSamples& row) {
    // Pointer and count stand for the palette, so rows sharing one build its table once.
    if (row.colors != indexedColors_ || row.colorCount != indexedCount_) {
        indexed_ = imaging::indexedTable(row.colors, row.colors ? row.colorCount : 0, table8_.data());
        indexedColors_ = row.colors;
        indexedCount_ = row.colorCount;
    }
    return indexed_;
}

void CellSink::row(int y, const RowSamples& row) {
    ++rows_;
    if (isSixteenBit(row.layout) && table16_.empty()) table16_ = imaging::linearTable16(transferOf(shape_.transfer), options_.adjustments);
    const imaging::IndexedTable* indexed = row.layout == SamplesIndexed8 ? &tableOf(row) : nullptr;
    withRowPixels(row, table8_.data(), table16_.data(), indexed, [&](const auto& pixels) { sums_.addRow(y, pixels); });
}

}  // namespace decode
