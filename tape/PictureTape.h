#pragma once

#include <array>
#include <cstdint>
#include <span>

struct Picture;

// A self-starting tape: the BASIC loader "chunky", which loads the CODE block
// "screen" (the 768 attribute bytes) to 22528, blacks the border and fills the
// bitmap with the checkerboard.
inline constexpr std::size_t TapeSize = 944;

std::array<std::uint8_t, TapeSize> buildTape(const Picture& picture);

// XOR of a block's flag and payload, the check byte that ends every block.
std::uint8_t tapeChecksum(const std::uint8_t* flagAndPayload, std::size_t length);

// One whole line of the loader program (number, length, body, 0x0D), empty
// for a number it does not have. Other loaders share two: line 0, whose REM
// holds the routine that lays the checkerboard (at PROG + 5), and line 20,
// which sets the border and calls it.
std::span<const std::uint8_t> loaderLine(unsigned number);
