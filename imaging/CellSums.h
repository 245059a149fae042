#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

#include "imaging/CellAverages.h"
#include "imaging/Fit.h"
#include "imaging/PixelArea.h"
#include "model/ZxScreen.h"

// Step 2 of import, fed one source row at a time: the sums of linear light
// over every cell, so no decoder needs to hold a whole picture. Rows come as
// the file stores them; StoredAxes says how they stand upright (from the
// EXIF orientation, pipeline/Orientation.h), and the placement is of the
// upright picture. The state is fixed in size:
// nothing is allocated, whatever the picture.
namespace imaging {

// The source pixels one cell covers along one axis: first..last, the two
// end ones by the part of them inside the cell, all between them whole.
struct Span {
    int first = 0;
    int last = -1;  // first > last: the cell lies outside the picture
    double firstWeight = 0;
    double lastWeight = 0;
    bool empty() const { return last < first; }
    double weightAt(int p) const { return p == first ? firstWeight : p == last ? lastWeight : 1.0; }
};

// How the stored rows and columns stand in the upright picture.
struct StoredAxes {
    bool swapped = false;          // stored rows are upright columns
    bool columnsReversed = false;  // the stored columns (along a stored row) run backwards upright
    bool rowsReversed = false;     // the stored rows run backwards upright
};

class CellSums {
public:
    void begin(int storedWidth, int storedHeight, StoredAxes axes, const Placement& placement);

    // Stored row y, each once, in increasing y; px reads its pixels (PixelReaders.h).
    template <typename Pixels>
    void addRow(int y, const Pixels& px);

    // After a whole picture: only the cells that the stored pixels of
    // `changed` lie in are summed afresh, from the rows in the span this
    // gives (the rows handed on next, each once, in increasing y, with all
    // their pixels); every other cell keeps its sums. The cells come out
    // exactly as a whole pass over the new picture gives them, for a
    // fraction of the work where little changed.
    struct RowSpan {
        int first = 0, end = 0;  // [first, end)
    };
    RowSpan reopen(const PixelArea& changed);

    // The part of a cell the picture leaves uncovered (pad bars) and
    // transparent pixels both show padLinear; the saturation adjustment,
    // a linear map, applies to each cell's sums (Adjustments.h).
    CellAverages averages(LinearRgb padLinear, float saturation = 1) const;

private:
    static constexpr int MaxCells = zx::Columns;
    // A picture at most this wide sums its rows down first and splits them
    // into cells once a cell row is complete, so a tall, thin picture costs
    // per source row one pixel's work rather than every cell column's.
    static constexpr int NarrowWidth = 16;

    // Linear light in LinearScale units times opacity 0..1, and opacity.
    struct Sums {
        double red = 0, green = 0, blue = 0, opacity = 0;
    };
    using Split = std::array<Sums, MaxCells>;

    // A narrow picture's rows summed down, already scaled to opacity 0..1.
    struct SummedPixels {
        static constexpr bool Opaque = false;
        static constexpr double OpacityUnit = 1;
        using Total = double;
        const Sums* row;
        double opacity(int x) const { return row[x].opacity; }
        double red(int x) const { return row[x].red; }
        double green(int x) const { return row[x].green; }
        double blue(int x) const { return row[x].blue; }
    };

    // Into split_: the row's sums per cell along it.
    template <typename Pixels>
    void splitRow(const Pixels& px);
    template <typename Pixels>
    void sumDown(int y, const Pixels& px);
    void addSplit(int acrossIndex, double weight);  // split_ into one cell row
    void closeCells(int y);
    std::size_t cellOf(int acrossIndex, int alongIndex) const;

    int width_ = 0;  // of the stored rows
    std::array<Span, MaxCells> allAlong_{}, allAcross_{};  // every cell's spans, as begin() planned them
    int alongCount_ = 0, acrossCount_ = 0;
    std::array<Span, MaxCells> along_{}, across_{};   // in stored pixels, in stored order
    std::array<int, MaxCells> alongCell_{}, acrossCell_{};  // the upright column or row of each
    bool swapped_ = false;     // stored rows are upright columns
    double cellArea_ = 1;      // source pixels a whole cell covers
    int nextAcross_ = 0;       // the first cell row (stored order) still open
    bool narrow_ = false;
    std::array<std::array<Sums, NarrowWidth>, 2> narrowRows_{};  // per open cell row, its slot index % 2
    // The rows wholly inside a cell row, summed in integers where the
    // samples are whole numbers: for a tall picture the one add a row costs.
    struct WholeSums {
        std::uint64_t red = 0, green = 0, blue = 0, opacity = 0;
    };
    std::array<std::array<WholeSums, NarrowWidth>, 2> narrowWhole_{};
    std::array<Sums, zx::CellCount> cells_{};
    Split split_{};
};

template <typename Pixels>
void CellSums::splitRow(const Pixels& px) {
    constexpr double Unit = Pixels::OpacityUnit;
    for (int j = 0; j < alongCount_; ++j) {
        const Span& s = along_[static_cast<std::size_t>(j)];
        Sums& out = split_[static_cast<std::size_t>(j)];
        out = Sums{};
        if (s.empty()) continue;
        const auto add = [&](int x, double weight) {
            const double w = weight * Unit;
            out.red += w * static_cast<double>(px.red(x));
            out.green += w * static_cast<double>(px.green(x));
            out.blue += w * static_cast<double>(px.blue(x));
            out.opacity += Pixels::Opaque ? weight : w * static_cast<double>(px.opacity(x));
        };
        add(s.first, s.firstWeight);
        if (s.last == s.first) continue;
        // The whole pixels between, in integers where the samples are.
        typename Pixels::Total red{}, green{}, blue{}, opacity{};
        if constexpr (requires { px.sumWhole(0, 0, red, green, blue, opacity); }) {
            px.sumWhole(s.first + 1, s.last, red, green, blue, opacity);
        } else {
            for (int x = s.first + 1; x < s.last; ++x) {
                red += px.red(x);
                green += px.green(x);
                blue += px.blue(x);
                if constexpr (!Pixels::Opaque) opacity += px.opacity(x);
            }
        }
        out.red += static_cast<double>(red) * Unit;
        out.green += static_cast<double>(green) * Unit;
        out.blue += static_cast<double>(blue) * Unit;
        out.opacity += Pixels::Opaque ? s.last - s.first - 1 : static_cast<double>(opacity) * Unit;
        add(s.last, s.lastWeight);
    }
}

template <typename Pixels>
void CellSums::sumDown(int y, const Pixels& px) {
    constexpr double Unit = Pixels::OpacityUnit;
    for (int i = nextAcross_; i < acrossCount_; ++i) {
        const Span& s = across_[static_cast<std::size_t>(i)];
        if (s.empty()) continue;
        if (y < s.first) break;  // nor any cell row after it
        if (y > s.last) continue;
        const double weight = s.weightAt(y);
        const double w = weight * Unit;
        Sums* slot = narrowRows_[static_cast<std::size_t>(i % 2)].data();
        WholeSums* whole = narrowWhole_[static_cast<std::size_t>(i % 2)].data();
        if (std::is_integral_v<typename Pixels::Total> && weight == 1.0) {
            for (int x = 0; x < width_; ++x) {
                whole[x].red += static_cast<std::uint64_t>(px.red(x));
                whole[x].green += static_cast<std::uint64_t>(px.green(x));
                whole[x].blue += static_cast<std::uint64_t>(px.blue(x));
                whole[x].opacity += Pixels::Opaque ? 1 : static_cast<std::uint64_t>(px.opacity(x));
            }
        } else {
            for (int x = 0; x < width_; ++x) {
                slot[x].red += w * static_cast<double>(px.red(x));
                slot[x].green += w * static_cast<double>(px.green(x));
                slot[x].blue += w * static_cast<double>(px.blue(x));
                slot[x].opacity += Pixels::Opaque ? weight : w * static_cast<double>(px.opacity(x));
            }
        }
        if (y == s.last) {
            for (int x = 0; x < width_; ++x) {
                slot[x].red += static_cast<double>(whole[x].red) * Unit;
                slot[x].green += static_cast<double>(whole[x].green) * Unit;
                slot[x].blue += static_cast<double>(whole[x].blue) * Unit;
                slot[x].opacity += static_cast<double>(whole[x].opacity) * (Pixels::Opaque ? 1.0 : Unit);
            }
            std::fill(whole, whole + NarrowWidth, WholeSums{});
            splitRow(SummedPixels{slot});
            addSplit(i, 1.0);
            std::fill(slot, slot + NarrowWidth, Sums{});
        }
    }
}

template <typename Pixels>
void CellSums::addRow(int y, const Pixels& px) {
    if (narrow_) {
        sumDown(y, px);
    } else {
        bool any = false;
        for (int i = nextAcross_; i < acrossCount_; ++i) {
            const Span& s = across_[static_cast<std::size_t>(i)];
            if (s.empty()) continue;
            if (y < s.first) break;  // nor any cell row after it
            if (y > s.last) continue;
            if (!any) splitRow(px);
            any = true;
            addSplit(i, s.weightAt(y));
        }
    }
    closeCells(y);
}

}  // namespace imaging
