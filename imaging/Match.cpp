/*
 * Turns a picture's cell averages into mix indices, asking a chooser function for each cell the
 * picture touches; the nearest-mix chooser scans the OKLab table.
 */
#include "imaging/Match.h"

namespace imaging {

int nearestMix(Oklab color, const MixColors& mixes) {
    int best = 0;
    float bestDistance = distanceSquared(color, mixes.oklab[0]);
    for (int i = 1; i < palette::EntryCount; ++i) {
        const float d = distanceSquared(color, mixes.oklab[static_cast<std::size_t>(i)]);
        // Strictly less, so a tie keeps the lower index.
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

namespace {

int chooseNearest(Oklab want, std::size_t, const void* context) { return nearestMix(want, *static_cast<const MixColors*>(context)); }

}  // namespace

// Keeps only the address of mixes, which must outlive the chooser.
MixChooser nearestChooser(const MixColors& mixes) { return {chooseNearest, &mixes}; }

CellIndices matchCells(const CellAverages& cells, int padIndex, MixChooser chooser) {
    CellIndices indices{};
    // The chooser is not called for a cell without coverage.
    for (std::size_t k = 0; k < zx::CellCount; ++k)
        indices[k] = static_cast<std::uint8_t>(
            cells.coverage[k] > 0 ? chooser.choose(oklabFromLinear(cells.linear[k]), k, chooser.context) : padIndex);
    return indices;
}

}  // namespace imaging
