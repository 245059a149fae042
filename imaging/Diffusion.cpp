/*
 * Picks a mix for each covered cell in one pass and hands the part of the colour it missed to
 * neighbours not yet visited. The errors array carries that debt through the grid, in linear
 * light.
 */
#include "imaging/Diffusion.h"

#include <algorithm>

namespace imaging {

namespace {

struct Error {
    float red = 0, green = 0, blue = 0;
};

void spread(std::array<Error, zx::CellCount>& errors, int x, int y, Error e, float share) {
    // Shares that would leave the grid are dropped, not given to other cells.
    if (!zx::insideGrid(x, y)) return;
    Error& to = errors[zx::cellOffset(x, y)];
    to.red += e.red * share;
    to.green += e.green * share;
    to.blue += e.blue * share;
}

}  // namespace

CellIndices diffuseCells(const CellAverages& cells, const MixColors& mixes, int padIndex, float strength, MixChooser chooser) {
    const float s = std::clamp(strength, 0.0f, 1.0f);
    CellIndices indices{};
    std::array<Error, zx::CellCount> errors{};
    for (int y = 0; y < zx::Rows; ++y) {
        // Odd rows run right to left, and step turns the weights with them, so x + step is still
        // unvisited.
        const bool leftward = y % 2 == 1;
        const int step = leftward ? -1 : 1;
        for (int i = 0; i < zx::Columns; ++i) {
            const int x = leftward ? zx::Columns - 1 - i : i;
            const std::size_t k = zx::cellOffset(x, y);
            if (cells.coverage[k] <= 0) {
                indices[k] = static_cast<std::uint8_t>(padIndex);
                continue;
            }
            // The error passed on is measured from this clamped value, not from the raw sum.
            const LinearRgb want{std::clamp(cells.linear[k].red + errors[k].red, 0.0f, 1.0f),
                                 std::clamp(cells.linear[k].green + errors[k].green, 0.0f, 1.0f),
                                 std::clamp(cells.linear[k].blue + errors[k].blue, 0.0f, 1.0f)};
            const int chosen = chooser.choose(oklabFromLinear(want), k, chooser.context);
            indices[k] = static_cast<std::uint8_t>(chosen);
            const LinearRgb got = mixes.linear[static_cast<std::size_t>(chosen)];
            // With want 0.5, got 0.3 and s 1 the error is 0.2, of which the next cell in the row
            // receives 0.0875.
            const Error e{(want.red - got.red) * s, (want.green - got.green) * s, (want.blue - got.blue) * s};
            spread(errors, x + step, y, e, 7.0f / 16);
            spread(errors, x - step, y + 1, e, 3.0f / 16);
            spread(errors, x, y + 1, e, 5.0f / 16);
            spread(errors, x + step, y + 1, e, 1.0f / 16);
        }
    }
    return indices;
}

}  // namespace imaging
