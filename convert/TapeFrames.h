#pragma once

#include <cstddef>
#include <vector>

#include "model/ZxScreen.h"

// The frames of an animation tape as the INPUTs give them: as shown, and as
// each converts alone (kept only when asked: --fit-memory and --report
// measure against them). A tape of the machine holds `most` frames at most,
// so no more than one over that are held, whatever the clip's length: the
// rest are only counted, and the count tells that no tape holds them.
struct TapeFrames {
    // `byteRoom`: bytes of changes no tape holds more of (the way back to the
    // first frame left out); 0 when their size is no bound (--fit-memory
    // leaves updates out instead).
    TapeFrames(std::size_t most, std::size_t byteRoom, bool keepExact);

    std::vector<CellBytes> shown;
    std::vector<CellBytes> exact;
    bool keepExact;
    std::size_t most;
    std::size_t byteRoom;

    std::size_t count = 0;        // tape frames in all, held or not
    bool countComplete = true;    // false: the frames go on past `count`, unsampled
    bool sampled = true;          // false: a clip was counted by its length, none of its frames held
    std::size_t changeBytes = 0;  // of the frames held: the first whole, each next against the one before

    // `repeats` tape frames that show these cells, one after another.
    void add(const CellBytes& shownCells, const CellBytes& exactCells, std::size_t repeats = 1);
    // Frames that no tape holds: too many, or their changes alone too long.
    bool overflowing() const { return count > most || (byteRoom > 0 && changeBytes > byteRoom); }

private:
    void reserveFor(std::size_t frames);
};
