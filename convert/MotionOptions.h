#pragma once

#include <optional>
#include <string>

#include "convert/ClipSampler.h"
#include "convert/ConvertArguments.h"

// The choices of a command line for the frames of moving pictures (--start
// --duration --hold --fit-memory --report), or the usage error that refuses them.
struct MotionOptions {
    ClipCut cut;
    float hold = 0;
    bool fitMemory = false;
    bool report = false;
    bool diffused = false;  // --dither diffuse or search: the report judges the frames as seen out of focus
};

struct MotionOptionsParse {
    std::optional<MotionOptions> options;
    std::string error;
};

[[nodiscard]] MotionOptionsParse motionOptionsOf(const ConvertArguments& arguments);

// Whether any option that only an animation takes was given.
bool animationOptionGiven(const ConvertArguments& arguments);
