#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/ZxScreen.h"
#include "tape/TapeBlock.h"

// A self-starting tape that plays frames of attribute bytes on a Spectrum:
// the BASIC loader "chunky", which clears memory below the CODE block "frames",
// loads it, lays the checkerboard bitmap and calls the player
// (tape/z80/player.asm) that sits at the block's top.
//
// A 48K tape plays on every Spectrum. A 128K tape's frames go on from the
// CODE block into the banks 0, 1, 3, 4, 6 and 7, one headerless block each
// after it, which the player's LoadBanks loads with each bank paged in; on a
// 48K it says that the tape needs a 128K Spectrum and stops.
enum SpectrumModel {
    SpectrumModel48K,
    SpectrumModel128K,  // the 128, +2, +2A, +3, Pentagon and the machines that page as they do
};

struct AnimationOptions {
    int framesPerSecond = 10;  // 1..50
    bool once = false;         // stop on the last frame instead of looping
    SpectrumModel machine = SpectrumModel48K;
};

inline constexpr int MinFramesPerSecond = 1;
inline constexpr int MaxFramesPerSecond = 50;

struct AnimationTapeBuild {
    tapeblock::Blocks blocks;        // none when the frames do not fit
    std::size_t framesThatFit = 0;   // how many of the first frames would fit
    std::size_t bytesMissing = 0;    // what all of them lack, 0 when built
    SpectrumModel machine = SpectrumModel48K;
};

[[nodiscard]] AnimationTapeBuild buildAnimationTape(std::span<const CellBytes> frames, const AnimationOptions& options);

// Bytes free for the frames' changes: between the loader's stack and the
// player, and on a 128K in the banks as well. There the end of each place
// costs up to 4 of them (the mark that pages the next bank in, a run cut in two).
std::size_t animationCapacity(SpectrumModel machine = SpectrumModel48K);

// Bytes of changes that always fit, however the runs fall on the places'
// ends: the capacity less what those ends can cost.
std::size_t animationBudget(SpectrumModel machine = SpectrumModel48K);

// The most frames any tape for `machine` holds: the first frame costs all
// its cells, every other frame and the way back to the first at least their
// end mark. A clip of more tape frames cannot fit, whatever they show.
std::size_t mostAnimationFrames(SpectrumModel machine, bool once);

// The machine's name as a message says it: "48K", "128K".
const char* spectrumModelName(SpectrumModel machine);
