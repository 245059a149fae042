/*
 * Plans which source pixels each cell covers, gathers their weighted light and turns the sums into
 * average colours. begin() lays out one span per cell along each axis in stored order; the rows
 * then added go through split_ into cells_, and averages() reads cells_ without altering them.
 * After a full pass, reopen() clears just the cells a change touches and names the rows to feed
 * again. It narrows the working spans, so the full plans are kept beside them.
 */
#include "imaging/CellSums.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "imaging/Adjustments.h"
#include "imaging/ColorSpaces.h"

namespace imaging {

namespace {

// Cell c of cells covers [c, c + 1) in cell units; the placement maps the
// grid interval [gridStart, gridStart + gridLength) onto source pixels
// [sourceStart, sourceStart + sourceLength).
void planAxis(double sourceStart, double sourceLength, double gridStart, double gridLength, int pixels, int cells,
              Span* spans) {
    // With 100 pixels over 32 cells the scale is 3.125: cell 0 gets pixels 0..3 with end weights 1
    // and 0.125, cell 1 gets 3..6 with 0.875 and 0.25, so pixel 3 is shared out whole.
    const double scale = sourceLength / gridLength;  // source pixels per cell
    for (int c = 0; c < cells; ++c) {
        Span& s = spans[c];
        s = Span{};
        const double u0 = std::max(sourceStart + (c - gridStart) * scale, sourceStart);
        const double u1 = std::min(sourceStart + (c + 1 - gridStart) * scale, sourceStart + sourceLength);
        // A cell wholly in the pad keeps the empty span.
        if (u1 <= u0) continue;
        s.first = std::clamp(static_cast<int>(std::floor(u0)), 0, pixels - 1);
        s.last = std::clamp(static_cast<int>(std::ceil(u1)) - 1, s.first, pixels - 1);
        if (s.first == s.last) {
            // A single pixel carries its whole weight in firstWeight, which weightAt() tests
            // first; lastWeight stays 0.
            s.firstWeight = u1 - u0;
        } else {
            s.firstWeight = s.first + 1 - u0;
            s.lastWeight = u1 - s.last;
        }
    }
}

// The same spans seen from the other end of the axis, so that they still
// come in increasing pixel order when the stored pixels run backwards.
void reverseAxis(int pixels, int cells, Span* spans, int* cellOf) {
    std::reverse(spans, spans + cells);
    for (int i = 0; i < cells; ++i) {
        cellOf[i] = cells - 1 - i;
        Span& s = spans[i];
        if (s.empty()) continue;
        const Span upright = s;
        s.first = pixels - 1 - upright.last;
        s.last = pixels - 1 - upright.first;
        // Mirroring turns the ends round: of 100 pixels, 0..3 with weights 1 and 0.125 becomes
        // 96..99 with 0.125 and 1. A one-pixel span must not be swapped, or its weight would be
        // lost.
        if (s.first != s.last) std::swap(s.firstWeight, s.lastWeight);
    }
}

// The most cells of one axis that one pixel lies in at once.
int mostOpenAtOnce(const Span* spans, int cells) {
    int most = 0;
    for (int i = 0; i < cells; ++i) {
        if (spans[i].empty()) continue;
        int open = 0;
        // Spans come in increasing order, so a later one shares a pixel with span i exactly when
        // it starts no later than i ends.
        for (int j = i; j < cells; ++j) open += !spans[j].empty() && spans[j].first <= spans[i].last;
        most = std::max(most, open);
    }
    return most;
}

}  // namespace

void CellSums::begin(int storedWidth, int storedHeight, StoredAxes axes, const Placement& placement) {
    swapped_ = axes.swapped;
    width_ = storedWidth;
    const int uprightWidth = swapped_ ? storedHeight : storedWidth;
    const int uprightHeight = swapped_ ? storedWidth : storedHeight;
    std::array<Span, zx::Columns> columns{};
    std::array<Span, zx::Rows> rows{};
    planAxis(placement.source.x, placement.source.width, placement.grid.x, placement.grid.width, uprightWidth, zx::Columns,
             columns.data());
    planAxis(placement.source.y, placement.source.height, placement.grid.y, placement.grid.height, uprightHeight, zx::Rows,
             rows.data());
    alongCount_ = swapped_ ? zx::Rows : zx::Columns;
    acrossCount_ = swapped_ ? zx::Columns : zx::Rows;
    along_ = {};
    across_ = {};
    std::copy_n(swapped_ ? rows.data() : columns.data(), alongCount_, along_.data());
    std::copy_n(swapped_ ? columns.data() : rows.data(), acrossCount_, across_.data());
    // Stored and upright order agree until an axis is reversed below.
    for (int i = 0; i < MaxCells; ++i) alongCell_[static_cast<std::size_t>(i)] = acrossCell_[static_cast<std::size_t>(i)] = i;
    if (axes.columnsReversed) reverseAxis(storedWidth, alongCount_, along_.data(), alongCell_.data());
    if (axes.rowsReversed) reverseAxis(storedHeight, acrossCount_, across_.data(), acrossCell_.data());
    allAlong_ = along_;
    allAcross_ = across_;
    cellArea_ = (placement.source.width / placement.grid.width) * (placement.source.height / placement.grid.height);
    nextAcross_ = 0;
    // Narrow summing has two slots, picked by cell index % 2, so no more than two cell rows may
    // share a source row. Stretching 8 rows over 24 cells puts three on one row and rules it out.
    narrow_ = storedWidth <= NarrowWidth && mostOpenAtOnce(across_.data(), acrossCount_) <= 2;
    narrowRows_ = {};
    narrowWhole_ = {};
    cells_ = {};
}

namespace {

// Keeps the spans that meet pixels first..last; empties the others.
bool keepMeeting(std::array<Span, zx::Columns>& spans, int count, int first, int last) {
    bool any = false;
    for (int i = 0; i < count; ++i) {
        Span& s = spans[static_cast<std::size_t>(i)];
        if (s.empty() || s.last < first || s.first > last) s = Span{};
        else any = true;
    }
    return any;
}

}  // namespace

CellSums::RowSpan CellSums::reopen(const PixelArea& changed) {
    // Starts from the full plans, as an earlier call may have emptied spans.
    along_ = allAlong_;
    across_ = allAcross_;
    const bool any = !changed.empty() &&
                     keepMeeting(along_, alongCount_, changed.left, changed.left + changed.width - 1) &&
                     keepMeeting(across_, acrossCount_, changed.top, changed.top + changed.height - 1);
    RowSpan rows;
    // Nothing to sum again: the row span is empty and the cells keep their sums.
    if (!any) return rows;
    rows.first = std::numeric_limits<int>::max();
    for (int i = 0; i < acrossCount_; ++i) {
        const Span& a = across_[static_cast<std::size_t>(i)];
        if (a.empty()) continue;
        // The rows reach beyond the change to the full extent of the cells it meets: a change in
        // row 4 alone, in a cell covering 3..6, asks for rows 3 to 6.
        rows.first = std::min(rows.first, a.first);
        rows.end = std::max(rows.end, a.last + 1);
        for (int j = 0; j < alongCount_; ++j)
            if (!along_[static_cast<std::size_t>(j)].empty()) cells_[cellOf(i, j)] = Sums{};
    }
    // The earlier pass closed the cell rows, so they must open again before rows are added.
    nextAcross_ = 0;
    narrowRows_ = {};
    narrowWhole_ = {};
    return rows;
}

std::size_t CellSums::cellOf(int acrossIndex, int alongIndex) const {
    const int across = acrossCell_[static_cast<std::size_t>(acrossIndex)];
    const int along = alongCell_[static_cast<std::size_t>(alongIndex)];
    // With swapped axes a stored row is an upright column, so the across index gives the column.
    return swapped_ ? zx::cellOffset(across, along) : zx::cellOffset(along, across);
}

void CellSums::addSplit(int acrossIndex, double weight) {
    // Cells with an empty span along the row add zeros from split_, so those left out by reopen()
    // keep their sums.
    for (int j = 0; j < alongCount_; ++j) {
        const Sums& s = split_[static_cast<std::size_t>(j)];
        Sums& cell = cells_[cellOf(acrossIndex, j)];
        cell.red += weight * s.red;
        cell.green += weight * s.green;
        cell.blue += weight * s.blue;
        cell.opacity += weight * s.opacity;
    }
}

// Cell rows whose last source row has gone by take no more.
void CellSums::closeCells(int y) {
    while (nextAcross_ < acrossCount_ && across_[static_cast<std::size_t>(nextAcross_)].last <= y) ++nextAcross_;
}

CellAverages CellSums::averages(LinearRgb padLinear, float saturation) const {
    CellAverages out{};
    for (std::size_t k = 0; k < zx::CellCount; ++k) {
        // A copy, so that cells_ stays unsaturated for a later reopen().
        Sums s = cells_[k];
        // The limit is the most light this much opacity can hold. The pad is mixed in afterwards
        // and is not saturated.
        saturateSum(s.red, s.green, s.blue, s.opacity * LinearScale, saturation);
        // If a cell covers 4 source pixels and its opacity sums to 3, the pad colour fills 1 and
        // the coverage is 0.75.
        const double pad = cellArea_ - s.opacity;  // uncovered or transparent
        const auto mean = [&](double sum, float padChannel) {
            return static_cast<float>((sum / LinearScale + pad * padChannel) / cellArea_);
        };
        out.linear[k] = {mean(s.red, padLinear.red), mean(s.green, padLinear.green), mean(s.blue, padLinear.blue)};
        out.coverage[k] = static_cast<float>(std::max(0.0, s.opacity / cellArea_));
    }
    return out;
}

}  // namespace imaging
