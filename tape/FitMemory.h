#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "model/ZxScreen.h"

// The best animation that fits: when the changes of every frame exceed the
// bytes free, every frame is still kept but the cell updates that matter
// least are left out. An update is worth the error it removes (against the
// exact frame, for as long as the cell would otherwise stay wrong) per byte
// it adds to the tape; one price per byte is searched for so that every
// update worth at least that price fits.
namespace frames {

struct FitInput {
    std::span<const CellBytes> exact;   // each frame's exact conversion, the error's reference
    const float* distance = nullptr;    // [shown * 256 + exact]: how far apart two attribute bytes look
    bool once = false;                  // no change back to the first frame at the end
};

// The changes of the frames in the stream the player reads: the first in
// full, each next against the one before and, to loop, back to the first.
std::size_t streamSize(std::span<const CellBytes> frames, bool once);

// `frames` come as they would be shown with room enough and become the
// frames shown, in place (no second copy of a long clip). Returns the bytes
// of their changes, at most capacity; nullopt, with the frames as they
// came, when not even the first frame and an end mark a frame fit.
[[nodiscard]] std::optional<std::size_t> fitToMemory(std::span<CellBytes> frames, const FitInput& input, std::size_t capacity);

}  // namespace frames
