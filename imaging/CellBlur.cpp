/*
 * Blurs the grid of cell colours in two one-dimensional passes with one shared set of weights, and
 * tells for a single axis how much one cell gives to another. Both clamp at the edges alike, so
 * the shares describe the blur applied.
 */
#include "imaging/CellBlur.h"

#include <algorithm>
#include <cmath>

namespace imaging {

namespace {

// exp(-d^2 / 2) for d = -3..3, summing to 1.
const std::array<float, 2 * BlurReach + 1>& blurTaps() {
    static const std::array<float, 2 * BlurReach + 1> taps = [] {
        std::array<double, 2 * BlurReach + 1> raw{};
        double sum = 0;
        for (int d = -BlurReach; d <= BlurReach; ++d) sum += raw[std::size_t(d + BlurReach)] = std::exp(-d * d / 2.0);
        std::array<float, 2 * BlurReach + 1> t{};
        for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<float>(raw[i] / sum);
        return t;
    }();
    return taps;
}

}  // namespace

float blurShare(int to, int from, int size) {
    float share = 0;
    // Near an edge several taps clamp onto the same cell and add up: for to = 0 and from = 0, d =
    // -3..0 all land there, giving about 0.70 instead of the centre tap's 0.40.
    for (int d = -BlurReach; d <= BlurReach; ++d)
        if (std::clamp(to + d, 0, size - 1) == from) share += blurTaps()[std::size_t(d + BlurReach)];
    return share;
}

CellColors blurCells(const CellColors& cells) {
    const auto& taps = blurTaps();
    CellColors rows{}, out{};
    const auto blurAt = [&](const CellColors& in, CellColors& to, int x, int y, int dx, int dy) {
        LinearRgb sum;
        for (int d = -BlurReach; d <= BlurReach; ++d) {
            const int sx = std::clamp(x + d * dx, 0, zx::Columns - 1), sy = std::clamp(y + d * dy, 0, zx::Rows - 1);
            const LinearRgb c = in[zx::cellOffset(sx, sy)];
            const float w = taps[std::size_t(d + BlurReach)];
            sum = {sum.red + w * c.red, sum.green + w * c.green, sum.blue + w * c.blue};
        }
        to[zx::cellOffset(x, y)] = sum;
    };
    for (int y = 0; y < zx::Rows; ++y)
        for (int x = 0; x < zx::Columns; ++x) blurAt(cells, rows, x, y, 1, 0);
    // Reads the finished first pass, so each result is weighted by the product of both axes' taps.
    for (int y = 0; y < zx::Rows; ++y)
        for (int x = 0; x < zx::Columns; ++x) blurAt(rows, out, x, y, 0, 1);
    return out;
}

}  // namespace imaging
