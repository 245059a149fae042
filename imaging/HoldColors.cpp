/*
 * Chooses the nearest mix but lets a cell's previous one win within a margin, and wraps that rule
 * as a chooser.
 */
#include "imaging/HoldColors.h"

#include <cmath>

namespace imaging {

int heldMix(Oklab want, const MixColors& mixes, int previous, float hold) {
    const int nearest = nearestMix(want, mixes);
    if (previous < 0 || previous >= palette::EntryCount || previous == nearest) return nearest;
    // Roots are needed because hold is a distance, not a square: kept 0.050 against best 0.040
    // stays with hold 0.015.
    const float kept = std::sqrt(distanceSquared(want, mixes.oklab[static_cast<std::size_t>(previous)]));
    const float best = std::sqrt(distanceSquared(want, mixes.oklab[static_cast<std::size_t>(nearest)]));
    return kept <= best + hold ? previous : nearest;
}

namespace {

int chooseHeld(Oklab want, std::size_t cell, const void* context) {
    // Needs held.previous to be set, as it is dereferenced unchecked.
    const HeldChoice& c = *static_cast<const HeldChoice*>(context);
    return heldMix(want, *c.mixes, (*c.held.previous)[cell], c.held.hold);
}

}  // namespace

MixChooser heldChooser(const HeldChoice& context) { return {chooseHeld, &context}; }

}  // namespace imaging
