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

// How the sums read one pixel's bytes: its linear light in LinearScale
// units, multiplied by its opacity 0..255 where the form has one.
template <int Bpp, bool HasAlpha>
struct DirectPixels {
    static constexpr int BytesPerPixel = Bpp;
    static constexpr bool Opaque = !HasAlpha;
    ChannelOffsets o;
    const std::uint16_t* linear;  // linearFixedOfSrgb8
    std::uint32_t opacity(const std::uint8_t* p) const { return HasAlpha ? p[o.alpha] : 1; }
    std::uint32_t red(const std::uint8_t* p) const { return opacity(p) * linear[p[o.red]]; }
    std::uint32_t green(const std::uint8_t* p) const { return opacity(p) * linear[p[o.green]]; }
    std::uint32_t blue(const std::uint8_t* p) const { return opacity(p) * linear[p[o.blue]]; }
};

// The colour table of a palette picture, decoded once: per entry its
// linear light already multiplied by its opacity.
struct IndexedTable {
    std::array<std::uint32_t, 256> red{}, green{}, blue{}, opacity{};
};

IndexedTable indexedTable(const Srgb8Image& image, const std::uint16_t* linear) {
    IndexedTable t;  // indices past the table read as transparent black
    for (int i = 0; i < std::min(image.colorCount, 256); ++i) {
        const std::uint32_t argb = image.colors[i];
        const std::uint32_t a = argb >> 24;
        t.opacity[static_cast<std::size_t>(i)] = a;
        t.red[static_cast<std::size_t>(i)] = a * linear[(argb >> 16) & 0xFF];
        t.green[static_cast<std::size_t>(i)] = a * linear[(argb >> 8) & 0xFF];
        t.blue[static_cast<std::size_t>(i)] = a * linear[argb & 0xFF];
    }
    return t;
}

struct IndexedPixels {
    static constexpr int BytesPerPixel = 1;
    static constexpr bool Opaque = false;
    const IndexedTable* table;
    std::uint32_t opacity(const std::uint8_t* p) const { return table->opacity[*p]; }
    std::uint32_t red(const std::uint8_t* p) const { return table->red[*p]; }
    std::uint32_t green(const std::uint8_t* p) const { return table->green[*p]; }
    std::uint32_t blue(const std::uint8_t* p) const { return table->blue[*p]; }
};

// The pixels of one cell column in one source row: the two edge pixels by
// the part of them inside, the whole ones between summed in integers.
template <typename Pixels>
void sumColumn(const std::uint8_t* row, const Span& span, const Pixels& px, RowSums& sums, std::size_t c) {
    constexpr int Bpp = Pixels::BytesPerPixel;
    constexpr double OpacityUnit = Pixels::Opaque ? 1.0 : 1.0 / 255;
    const auto add = [&](const std::uint8_t* p, double weight) {
        const double w = weight * OpacityUnit;
        sums.red[c] += w * px.red(p);
        sums.green[c] += w * px.green(p);
        sums.blue[c] += w * px.blue(p);
        sums.opacity[c] += w * px.opacity(p);
    };
    add(row + span.first * Bpp, span.firstWeight);
    if (span.last == span.first) return;
    std::uint64_t red = 0, green = 0, blue = 0, opacity = 0;
    const std::uint8_t* p = row + (span.first + 1) * Bpp;
    const std::uint8_t* end = row + span.last * Bpp;
    for (; p != end; p += Bpp) {
        red += px.red(p);
        green += px.green(p);
        blue += px.blue(p);
        if constexpr (!Pixels::Opaque) opacity += px.opacity(p);
    }
    sums.red[c] += static_cast<double>(red) * OpacityUnit;
    sums.green[c] += static_cast<double>(green) * OpacityUnit;
    sums.blue[c] += static_cast<double>(blue) * OpacityUnit;
    sums.opacity[c] += Pixels::Opaque ? span.last - span.first - 1 : static_cast<double>(opacity) * OpacityUnit;
    add(end, span.lastWeight);
}

// Sums every source row of the picture into its cell columns.
class RowSummer {
public:
    RowSummer(const Srgb8Image& image, const Adjustments& adjustments)
        : offsets_(channelOffsets(image.layout)), linear_(adjustedLinearFixed(adjustments)) {
        if (image.layout == PixelIndexed) table_ = indexedTable(image, linear_.data());
    }

    void sum(const std::uint8_t* row, const std::array<Span, zx::Columns>& columns, RowSums& sums) const {
        sums = RowSums{};
        const std::uint16_t* linear = linear_.data();
        if (offsets_.bytesPerPixel == 1 && offsets_.alpha >= 0) return sumRow(row, columns, IndexedPixels{&table_}, sums);
        if (offsets_.bytesPerPixel == 1) return sumRow(row, columns, DirectPixels<1, false>{offsets_, linear}, sums);
        if (offsets_.bytesPerPixel == 3) return sumRow(row, columns, DirectPixels<3, false>{offsets_, linear}, sums);
        if (offsets_.alpha >= 0) return sumRow(row, columns, DirectPixels<4, true>{offsets_, linear}, sums);
        sumRow(row, columns, DirectPixels<4, false>{offsets_, linear}, sums);
    }

private:
    template <typename Pixels>
    static void sumRow(const std::uint8_t* row, const std::array<Span, zx::Columns>& columns, const Pixels& px, RowSums& sums) {
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (columns[c].first <= columns[c].last) sumColumn(row, columns[c], px, sums, c);
    }

    ChannelOffsets offsets_;
    LinearFixedTable linear_;  // every sample's adjusted linear light
    IndexedTable table_;
};

}  // namespace

CellAverages averageCells(const Srgb8Image& image, const Placement& placement, LinearRgb padLinear,
                          const Adjustments& adjustments) {
    const auto columns = planAxis<zx::Columns>(placement.source.x, placement.source.width, placement.grid.x,
                                               placement.grid.width, image.width);
    const auto rows = planAxis<zx::Rows>(placement.source.y, placement.source.height, placement.grid.y,
                                         placement.grid.height, image.height);
    const double cellArea = (placement.source.width / placement.grid.width) * (placement.source.height / placement.grid.height);
    const RowSummer summer(image, adjustments);

    CellAverages out{};
    RowSums rowSums;
    for (int r = 0; r < zx::Rows; ++r) {
        const Span& span = rows[static_cast<std::size_t>(r)];
        std::array<double, zx::Columns> red{}, green{}, blue{}, opacity{};
        for (int y = span.first; y <= span.last; ++y) {
            const double weight = y == span.first ? span.firstWeight : y == span.last ? span.lastWeight : 1.0;
            summer.sum(image.pixels + y * image.stride, columns, rowSums);
            for (std::size_t c = 0; c < zx::Columns; ++c) {
                red[c] += weight * rowSums.red[c];
                green[c] += weight * rowSums.green[c];
                blue[c] += weight * rowSums.blue[c];
                opacity[c] += weight * rowSums.opacity[c];
            }
        }
        for (std::size_t c = 0; c < zx::Columns; ++c) {
            const std::size_t k = zx::cellOffset(static_cast<int>(c), r);
            saturateSum(red[c], green[c], blue[c], opacity[c] * LinearScale, adjustments.saturation);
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
