/*
 * Spreads a stream of runs and end marks over places of fixed size. One walk decides where each
 * record goes and hands the pieces to a callback, so measuring and laying cannot disagree. Laying
 * moves the stored cursor on, so streams must come in playing order; measuring leaves it alone.
 */
#include "tape/BankLayout.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "tape/FrameChanges.h"

namespace banks {
namespace {

constexpr std::size_t MarkBytes = 2;  // skip 0, BankMark

// A run's new bytes: its entry is 256 - 2n (0 for 128); an odd entry is an end mark.
std::size_t runBytes(std::uint8_t entry) { return entry & 1 ? 0 : (entry ? (256 - entry) / 2 : frames::MaxRun); }

}  // namespace

BankLayout::BankLayout(std::span<const std::size_t> placeSizes)
    : sizes_(placeSizes.begin(), placeSizes.end()), places_(placeSizes.size() + 1) {}

// Every place needs at least 2 bytes, or the subtraction wraps. The extra place has no limit, so
// the walk never steps beyond it.
std::size_t BankLayout::usable(std::size_t place) const {
    return place < sizes_.size() ? sizes_[place] - MarkBytes : std::numeric_limits<std::size_t>::max();
}

// Calls put(place, bytes) for every piece laid, in order.
template <typename Put>
LayCursor BankLayout::walk(LayCursor at, std::span<const std::uint8_t> stream, Put put) const {
    const auto nextPlace = [&] {
        // The mark goes into the two bytes usable() held back, so it fits and `used` does not
        // count it.
        const std::uint8_t mark[] = {0, frames::BankMark};
        put(at.place, std::span<const std::uint8_t>(mark));
        ++at.place;
        at.used = 0;
    };
    for (std::size_t k = 0; k + 1 < stream.size();) {
        const std::uint8_t skip = stream[k], entry = stream[k + 1];
        const std::size_t count = runBytes(entry), size = 2 + count;
        const std::size_t left = usable(at.place) - at.used;
        if (size <= left) {
            put(at.place, stream.subspan(k, size));
            at.used += size;
        } else if (count > 0 && left >= 3) {
            // The run cut in two: as many bytes as fit, then the rest in the next place.
            const std::size_t first = left - 2, second = count - first;
            // With 10 bytes left and a run of 20, the first part carries 8 and the second 12,
            // behind skip 0 because its cells follow on directly.
            const std::uint8_t head[] = {skip, frames::entryFor(static_cast<int>(first))};
            put(at.place, std::span<const std::uint8_t>(head));
            put(at.place, stream.subspan(k + 2, first));
            at.used += left;
            nextPlace();
            const std::uint8_t rest[] = {0, frames::entryFor(static_cast<int>(second))};
            put(at.place, std::span<const std::uint8_t>(rest));
            put(at.place, stream.subspan(k + 2 + first, second));
            at.used += 2 + second;
        } else {
            // An end mark, or fewer than 3 bytes left. The record is laid without another size
            // check, so the next place must take the largest one, 130 bytes, besides its mark.
            nextPlace();
            put(at.place, stream.subspan(k, size));
            at.used += size;
        }
        k += size;
    }
    return at;
}

LayCursor BankLayout::measure(LayCursor cursor, std::span<const std::uint8_t> stream) const {
    return walk(cursor, stream, [](std::size_t, std::span<const std::uint8_t>) {});
}

void BankLayout::lay(std::span<const std::uint8_t> stream) {
    cursor_ = walk(cursor_, stream, [&](std::size_t place, std::span<const std::uint8_t> bytes) {
        places_[place].insert(places_[place].end(), bytes.begin(), bytes.end());
    });
}

std::size_t BankLayout::overflow(LayCursor cursor) const { return cursor.place < sizes_.size() ? 0 : cursor.used; }

std::size_t BankLayout::room() const { return std::accumulate(sizes_.begin(), sizes_.end(), std::size_t{0}); }

}  // namespace banks
