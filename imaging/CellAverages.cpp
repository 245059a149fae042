#include "imaging/CellAverages.h"

#include <algorithm>
#include <cmath>

namespace imaging {

namespace {

// The source pixels one cell covers along one axis: first..last, the two
// end ones by the part of them inside the cell, all between them whole.
struct Span {
    int first = 0;
    int last = -1;  // first > last: the cell lies outside the picture
    double firstWeight = 0;
    double lastWeight = 0;
    double length() const { return last < first ? 0 : first == last ? firstWeight : firstWeight + lastWeight + (last - first - 1); }
};

// Cell c of cells covers [c, c + 1) in cell units; the placement maps the
// grid interval [gridStart, gridStart + gridLength) onto source pixels
// [sourceStart, sourceStart + sourceLength).
template <int Cells>
std::array<Span, Cells> planAxis(double sourceStart, double sourceLength, double gridStart, double gridLength, int pixels) {
    const double scale = sourceLength / gridLength;  // source pixels per cell
    std::array<Span, Cells> spans{};
    for (int c = 0; c < Cells; ++c) {
        const double u0 = std::max(sourceStart + (c - gridStart) * scale, sourceStart);
        const double u1 = std::min(sourceStart + (c + 1 - gridStart) * scale, sourceStart + sourceLength);
        if (u1 <= u0) continue;
        Span& s = spans[static_cast<std::size_t>(c)];
        s.first = std::clamp(static_cast<int>(std::floor(u0)), 0, pixels - 1);
        s.last = std::clamp(static_cast<int>(std::ceil(u1)) - 1, s.first, pixels - 1);
        if (s.first == s.last) {
            s.firstWeight = u1 - u0;
        } else {
            s.firstWeight = s.first + 1 - u0;
            s.lastWeight = u1 - s.last;
        }
    }
    return spans;
}

// Per cell column of one source row: weighted sums of linear light in
// LinearScale units and, for pictures with alpha, of opacity (0..1).
struct RowSums {
    std::array<double, zx::Columns> red{}, green{}, blue{}, opacity{};
};

// The pixels of one cell column in one source row. Whole pixels are summed
// in integers straight from the fixed-point decode table.
template <int Bpp, bool HasAlpha>
void sumColumn(const std::uint8_t* row, const Span& span, ChannelOffsets o, const std::uint16_t* table, RowSums& sums,
               std::size_t c) {
    const auto add = [&](const std::uint8_t* p, double weight) {
        const double alpha = HasAlpha ? p[o.alpha] * (1.0 / 255) : 1.0;
        const double w = weight * alpha;
        sums.red[c] += w * table[p[o.red]];
        sums.green[c] += w * table[p[o.green]];
        sums.blue[c] += w * table[p[o.blue]];
        sums.opacity[c] += w;
    };
    add(row + span.first * Bpp, span.firstWeight);
    if (span.last == span.first) return;
    std::uint64_t red = 0, green = 0, blue = 0, opacity = 0;
    const std::uint8_t* p = row + (span.first + 1) * Bpp;
    const std::uint8_t* end = row + span.last * Bpp;
    for (; p != end; p += Bpp) {
        if constexpr (HasAlpha) {
            const unsigned a = p[o.alpha];
            red += a * table[p[o.red]];
            green += a * table[p[o.green]];
            blue += a * table[p[o.blue]];
            opacity += a;
        } else {
            red += table[p[o.red]];
            green += table[p[o.green]];
            blue += table[p[o.blue]];
        }
    }
    if constexpr (HasAlpha) {
        sums.red[c] += red * (1.0 / 255);
        sums.green[c] += green * (1.0 / 255);
        sums.blue[c] += blue * (1.0 / 255);
        sums.opacity[c] += opacity * (1.0 / 255);
    } else {
        sums.red[c] += static_cast<double>(red);
        sums.green[c] += static_cast<double>(green);
        sums.blue[c] += static_cast<double>(blue);
        sums.opacity[c] += span.last - span.first - 1;
    }
    add(end, span.lastWeight);
}

template <int Bpp, bool HasAlpha>
void sumRow(const std::uint8_t* row, const std::array<Span, zx::Columns>& columns, ChannelOffsets o, RowSums& sums) {
    const std::uint16_t* table = linearFixedOfSrgb8().data();
    sums = RowSums{};
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c].first <= columns[c].last) sumColumn<Bpp, HasAlpha>(row, columns[c], o, table, sums, c);
}

using RowSummer = void (*)(const std::uint8_t*, const std::array<Span, zx::Columns>&, ChannelOffsets, RowSums&);

RowSummer rowSummerFor(ChannelOffsets o) {
    if (o.bytesPerPixel == 1) return sumRow<1, false>;
    if (o.bytesPerPixel == 3) return sumRow<3, false>;
    return o.alpha >= 0 ? sumRow<4, true> : sumRow<4, false>;
}

}  // namespace

CellAverages averageCells(const Srgb8Image& image, const Placement& placement, LinearRgb padLinear) {
    const auto columns = planAxis<zx::Columns>(placement.source.x, placement.source.width, placement.grid.x,
                                               placement.grid.width, image.width);
    const auto rows = planAxis<zx::Rows>(placement.source.y, placement.source.height, placement.grid.y,
                                         placement.grid.height, image.height);
    const double cellArea = (placement.source.width / placement.grid.width) * (placement.source.height / placement.grid.height);
    const ChannelOffsets offsets = channelOffsets(image.layout);
    const RowSummer sumRowOf = rowSummerFor(offsets);

    CellAverages out{};
    RowSums rowSums;
    for (int r = 0; r < zx::Rows; ++r) {
        const Span& span = rows[static_cast<std::size_t>(r)];
        std::array<double, zx::Columns> red{}, green{}, blue{}, opacity{};
        for (int y = span.first; y <= span.last; ++y) {
            const double weight = y == span.first ? span.firstWeight : y == span.last ? span.lastWeight : 1.0;
            sumRowOf(image.pixels + y * image.stride, columns, offsets, rowSums);
            for (std::size_t c = 0; c < zx::Columns; ++c) {
                red[c] += weight * rowSums.red[c];
                green[c] += weight * rowSums.green[c];
                blue[c] += weight * rowSums.blue[c];
                opacity[c] += weight * rowSums.opacity[c];
            }
        }
        for (std::size_t c = 0; c < zx::Columns; ++c) {
            const std::size_t k = zx::cellOffset(static_cast<int>(c), r);
            const double pad = cellArea - opacity[c];  // uncovered or transparent
            const auto mean = [&](double sum, float padChannel) {
                return static_cast<float>((sum / LinearScale + pad * padChannel) / cellArea);
            };
            out.linear[k] = {mean(red[c], padLinear.red), mean(green[c], padLinear.green), mean(blue[c], padLinear.blue)};
            out.coverage[k] = static_cast<float>(columns[c].length() * span.length() / cellArea);
        }
    }
    return out;
}

}  // namespace imaging
