#include "convert/TapeFrames.h"

#include <algorithm>

#include "tape/FrameChanges.h"

namespace {

// What a frame that changes nothing costs: its end mark.
constexpr std::size_t UnchangedFrameBytes = 2;

}  // namespace

TapeFrames::TapeFrames(std::size_t mostFrames, std::size_t room, bool keep) : keepExact(keep), most(mostFrames), byteRoom(room) {}

// Grows by doubling, never past what is held at most, so a long clip does
// not leave half a vector's worth of room unused at the end.
void TapeFrames::reserveFor(std::size_t frames) {
    if (frames <= shown.capacity()) return;
    const std::size_t room = std::min(std::max<std::size_t>(2 * shown.capacity(), 64), most + 1);
    shown.reserve(std::max(room, frames));
    if (keepExact) exact.reserve(shown.capacity());
}

void TapeFrames::add(const CellBytes& shownCells, const CellBytes& exactCells, std::size_t repeats) {
    const std::size_t held = shown.size() > most ? 0 : std::min(repeats, most + 1 - shown.size());
    if (held > 0) {
        changeBytes += frames::changesSize(shown.empty() ? nullptr : &shown.back(), shownCells) + (held - 1) * UnchangedFrameBytes;
        reserveFor(shown.size() + held);
        shown.insert(shown.end(), held, shownCells);
        if (keepExact) exact.insert(exact.end(), held, exactCells);
    }
    count += repeats;
}
