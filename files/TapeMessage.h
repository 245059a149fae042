#pragma once

#include <cstddef>

#include "files/FileMessage.h"
#include "tape/AnimationTape.h"

// "Tape size" and a text saying how many frames fit and how many bytes are missing.
FileMessage framesDoNotFitMessage(const AnimationTapeBuild& build, std::size_t frameCount);

// The frames that do not fit, said as above with, for a moving picture, the
// seconds of them that would fit at its rate and the option that takes them.
// `more`: the frames go on past `frames`; `sampledAll`: every frame was made,
// so the bytes missing are known.
struct ClipCount {
    std::size_t frames = 0;
    bool more = false;
    bool sampledAll = true;
    int framesPerSecond = 0;  // 0: no moving picture among the frames
};
FileMessage clipDoesNotFitMessage(const AnimationTapeBuild& build, const ClipCount& count);

// A clip refused by its length alone, none of its frames made: no tape of
// `machine` holds more than `most` frames.
FileMessage clipTooLongMessage(SpectrumModel machine, std::size_t most, const ClipCount& count);
