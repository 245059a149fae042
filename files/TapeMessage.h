#pragma once

#include <cstddef>

#include "files/FileMessage.h"
#include "tape/AnimationTape.h"

// "Tape size" and a text saying how many frames fit and how many bytes are missing.
FileMessage framesDoNotFitMessage(const AnimationTapeBuild& build, std::size_t frameCount);
