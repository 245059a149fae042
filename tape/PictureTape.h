#pragma once

#include <cstdint>
#include <span>

#include "tape/TapeBlock.h"

struct Picture;

// A self-starting tape: the BASIC loader "chunky", which loads the CODE block
// "screen" (the 768 attribute bytes) to 22528, blacks the border and fills the
// bitmap with the checkerboard.
tapeblock::Blocks pictureTape(const Picture& picture);

// One whole line of the loader program (number, length, body, 0x0D), empty
// for a number it does not have. Other loaders share two: line 0, whose REM
// holds the routine that lays the checkerboard (at PROG + 5), and line 20,
// which sets the border and calls it.
std::span<const std::uint8_t> loaderLine(unsigned number);
