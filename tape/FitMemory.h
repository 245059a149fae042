#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "formats/PictureCodec.h"

// The best animation that fits: when the changes of every frame exceed the
// bytes free, every frame is still kept but the cell updates that matter
// least are left out. An update is worth the error it removes (against the
// exact frame, for as long as the cell would otherwise stay wrong) per byte
// it adds to the tape; one price per byte is searched for so that every
// update worth at least that price fits.
namespace frames {

struct FitInput {
    std::span<const CellBytes> wanted;  // the frames as they would be shown with room enough
    std::span<const CellBytes> exact;   // each frame's exact conversion, the error's reference
    const float* distance = nullptr;    // [shown * 256 + exact]: how far apart two attribute bytes look
    bool once = false;                  // no change back to the first frame at the end
};

struct FitResult {
    std::vector<CellBytes> frames;  // empty when not even the first frame and the end marks fit
    std::size_t bytes = 0;          // of all their changes
};

// The changes of the frames in the stream the player reads: the first in
// full, each next against the one before and, to loop, back to the first.
std::size_t streamSize(std::span<const CellBytes> frames, bool once);

[[nodiscard]] FitResult fitToMemory(const FitInput& input, std::size_t capacity);

}  // namespace frames
