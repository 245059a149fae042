#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The frames an animation tape plays, read back from its CODE block (the
// fourth block) the way the player walks it: runs of (skip, entry, bytes),
// an odd entry ending a frame. The loop's closing change is not a frame.
inline std::vector<std::vector<std::uint8_t>> framesOnTape(const std::vector<std::uint8_t>& tap) {
    std::size_t at = 0;
    for (int block = 0; block < 3 && at + 2 <= tap.size(); ++block) at += 2 + (tap[at] | tap[at + 1] << 8);
    std::vector<std::vector<std::uint8_t>> frames;
    if (at + 3 > tap.size()) return frames;
    const std::size_t end = at + 2 + (tap[at] | tap[at + 1] << 8) - 1;  // less the check byte
    std::size_t p = at + 3;                                              // past the length and flag
    std::vector<std::uint8_t> screen(768, 0);
    std::size_t cell = 0;
    while (p + 2 <= end) {
        const int skip = tap[p], entry = tap[p + 1];
        p += 2;
        if (entry & 1) {
            if (entry == 0x03) break;  // the loop back to the first frame
            frames.push_back(screen);
            cell = 0;
            if (entry == 0x05) break;
            continue;
        }
        cell += std::size_t(skip);
        for (int n = (256 - entry) / 2; n > 0 && p < end && cell < 768; --n) screen[cell++] = tap[p++];
    }
    return frames;
}
