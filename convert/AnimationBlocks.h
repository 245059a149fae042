#pragma once

#include <variant>

#include "convert/TapeFrames.h"
#include "files/FileMessage.h"
#include "tape/AnimationTape.h"
#include "tape/TapeBlock.h"

// From the frames of an animation to its tape's blocks, in memory: the one
// path of murava-convert and of the page, each writing the blocks in its form.

// The frames an animation of the machine gathers into, bounded as its tapes
// are: the frames no tape holds more of, and the bytes of their changes (no
// bound with fitMemory, which leaves updates out instead). `keepExact`: each
// frame's own conversion is kept too, for the fit and the report.
TapeFrames animationFrames(const AnimationOptions& animation, bool fitMemory, bool keepExact);

// The frames as the tape's blocks, fitted to memory first when asked; or the
// message that refuses them: frames that no tape of the machine holds, said
// with how many fit (and, with `clip`, the seconds of them at the animation's
// rate), as soon as that is known.
using AnimationBlocks = std::variant<tapeblock::Blocks, FileMessage>;
AnimationBlocks animationBlocks(TapeFrames& frames, const AnimationOptions& animation, bool fitMemory, bool clip);
