#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "formats/PictureCodec.h"

// A self-starting tape that plays frames of attribute bytes on a 48K Spectrum:
// the BASIC loader "chunky", which clears memory below the CODE block "frames",
// loads it, lays the checkerboard bitmap and calls the player
// (tape/z80/player.asm) that sits at the block's top.
struct AnimationOptions {
    int framesPerSecond = 10;  // 1..50
    bool once = false;         // stop on the last frame instead of looping
};

inline constexpr int MinFramesPerSecond = 1;
inline constexpr int MaxFramesPerSecond = 50;

struct AnimationTapeBuild {
    std::vector<std::uint8_t> tape;  // empty when the frames do not fit
    std::size_t framesThatFit = 0;   // how many of the first frames would fit
    std::size_t bytesMissing = 0;    // what all of them lack, 0 when built
};

[[nodiscard]] AnimationTapeBuild buildAnimationTape(std::span<const CellBytes> frames, const AnimationOptions& options);

// Bytes free for the frames' changes between the loader's stack and the player.
std::size_t animationCapacity();
