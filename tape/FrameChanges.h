#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/ZxScreen.h"

// The changes of a frame in the form the animation player reads
// (tape/z80/player.asm): runs of (skip, entry, new bytes), where skip is the
// number of cells left as they are, entry the low byte of where the player
// enters its 128 unrolled LDIs for n new bytes (256 - 2n), and an odd entry
// an end mark.
namespace frames {

inline constexpr std::uint8_t NextMark = 0x01;  // another frame follows
inline constexpr std::uint8_t LoopMark = 0x03;  // back to the first frame, then on from the second
inline constexpr std::uint8_t LastMark = 0x05;  // the last frame stays
inline constexpr std::uint8_t BankMark = 0x07;  // a 128K tape's frame goes on in the next bank

inline constexpr int MaxRun = 128;   // bytes one run copies
inline constexpr int MaxSkip = 255;  // cells one run skips
// Two changed stretches at most this many cells apart are copied as one run:
// copying 5 unchanged bytes costs the player 80 T-states, a new run 89.
inline constexpr int JoinGap = 5;

inline constexpr std::uint8_t entryFor(int count) { return static_cast<std::uint8_t>(256 - 2 * count); }

// Appends the runs that turn `before` into `after`, then the end mark. Without
// `before` every cell is written.
void appendChanges(std::vector<std::uint8_t>& out, const CellBytes* before, const CellBytes& after, std::uint8_t endMark);

// The bytes appendChanges would append.
std::size_t changesSize(const CellBytes* before, const CellBytes& after);

// The changes of the stream the player reads, in its order: the first frame
// whole (before null), each next against the one before, and unless `once`
// the last against the first to loop. visit(before, after, endMark, index)
// is called for each, index frames.size() for the loop's; the last frame's
// mark is LastMark when `once`.
template <typename Visit>
void forEachChange(std::span<const CellBytes> frames, bool once, Visit visit) {
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const bool last = i + 1 == frames.size();
        visit(i ? &frames[i - 1] : nullptr, frames[i], last && once ? LastMark : NextMark, i);
    }
    if (!once && !frames.empty()) visit(&frames.back(), frames.front(), LoopMark, frames.size());
}

}  // namespace frames
