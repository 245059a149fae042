/*
 * Decides for each cell whether last frame's index may stay. heldMix finds the nearest mix afresh
 * each time and weighs the previous one against it, so the extra error is bounded by hold and does
 * not build up over frames.
 */
#include "imaging/HoldColors.h"

#include <cmath>

namespace imaging {

int heldMix(Oklab want, const MixColors& mixes, int previous, float hold) {
    const int nearest = nearestMix(want, mixes);
    if (previous < 0 || previous >= palette::EntryCount || previous == nearest) return nearest;
    // The roots are needed because hold is a plain distance: with best 0.040 and hold 0.015,
    // previous stays up to 0.055.
    const float kept = std::sqrt(distanceSquared(want, mixes.oklab[static_cast<std::size_t>(previous)]));
    const float best = std::sqrt(distanceSquared(want, mixes.oklab[static_cast<std::size_t>(nearest)]));
    return kept <= best + hold ? previous : nearest;
}

CellIndices holdCells(const CellAverages& cells, const MixColors& mixes, int padIndex, const CellIndices& previous, float hold) {
    CellIndices indices{};
    for (std::size_t k = 0; k < zx::CellCount; ++k)
        indices[k] = static_cast<std::uint8_t>(
            cells.coverage[k] > 0 ? heldMix(oklabFromLinear(cells.linear[k]), mixes, previous[k], hold) : padIndex);
    return indices;
}

}  // namespace imaging
