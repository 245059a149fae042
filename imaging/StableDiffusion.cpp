/*
 * Runs the shared diffusion pass with a chooser that holds each cell to its index in the previous
 * frame.
 */
#include "imaging/StableDiffusion.h"

#include "imaging/HoldColors.h"

namespace imaging {

namespace {

struct Held {
    const MixColors* mixes;
    const CellIndices* previous;
    float hold;
};

int chooseHeld(Oklab want, std::size_t cell, const void* context) {
    const Held& h = *static_cast<const Held*>(context);
    return heldMix(want, *h.mixes, (*h.previous)[cell], h.hold);
}

}  // namespace

CellIndices diffuseCellsHeld(const CellAverages& cells, const MixColors& mixes, int padIndex, float strength,
                             const CellIndices& previous, float hold) {
    // chooseHeld gets this back through the untyped context pointer, so it has to stay alive for
    // the whole pass.
    const Held held{&mixes, &previous, hold};
    return diffuseCellsChoosing(cells, mixes, padIndex, strength, {chooseHeld, &held});
}

}  // namespace imaging
