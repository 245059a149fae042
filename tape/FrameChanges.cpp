#include "tape/FrameChanges.h"

#include <algorithm>

namespace frames {
namespace {

constexpr int Cells = static_cast<int>(zx::CellCount);

// The stretches of cells to write, gaps of JoinGap cells or fewer joined.
template <typename Emit>
void forEachStretch(const CellBytes* before, const CellBytes& after, Emit emit) {
    const auto changed = [&](int k) { return !before || (*before)[k] != after[k]; };
    int k = 0;
    while (k < Cells) {
        if (!changed(k)) { ++k; continue; }
        const int start = k;
        int end = k + 1;  // one past the last changed cell so far
        for (int next = end; next < Cells && next - end <= JoinGap; ++next)
            if (changed(next)) end = next + 1;
        emit(start, end);
        k = end;
    }
}

// Runs of one stretch: the skip up to it, long gaps bridged by one-byte runs
// that rewrite an unchanged cell, then at most MaxRun bytes a run.
template <typename Put>
void putStretch(int& cursor, int start, int end, const CellBytes& after, Put put) {
    while (start - cursor > MaxSkip) {
        cursor += MaxSkip;
        put(MaxSkip, entryFor(1), &after[cursor], 1);
        cursor += 1;
    }
    int skip = start - cursor;
    for (int at = start; at < end; at += MaxRun) {
        const int count = std::min(MaxRun, end - at);
        put(skip, entryFor(count), &after[at], count);
        skip = 0;
    }
    cursor = end;
}

}  // namespace

void appendChanges(std::vector<std::uint8_t>& out, const CellBytes* before, const CellBytes& after, std::uint8_t endMark) {
    int cursor = 0;
    const auto put = [&](int skip, std::uint8_t entry, const std::uint8_t* bytes, int count) {
        out.push_back(static_cast<std::uint8_t>(skip));
        out.push_back(entry);
        out.insert(out.end(), bytes, bytes + count);
    };
    forEachStretch(before, after, [&](int start, int end) { putStretch(cursor, start, end, after, put); });
    out.push_back(0);
    out.push_back(endMark);
}

std::size_t changesSize(const CellBytes* before, const CellBytes& after) {
    std::size_t size = 2;
    int cursor = 0;
    const auto put = [&](int, std::uint8_t, const std::uint8_t*, int count) { size += 2 + count; };
    forEachStretch(before, after, [&](int start, int end) { putStretch(cursor, start, end, after, put); });
    return size;
}

}  // namespace frames
