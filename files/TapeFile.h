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

// The loader's machine code routine behind its REM in line 0: it fills the
// bitmap with the checkerboard and returns. It runs wherever it is placed.
std::span<const std::uint8_t> checkerboardRoutine();
