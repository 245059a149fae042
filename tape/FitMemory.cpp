#include "tape/FitMemory.h"

#include <algorithm>

#include "tape/FrameChanges.h"

namespace frames {

namespace {

// How many frames, up to this many, an update is counted as helping for.
constexpr std::size_t Lookahead = 25;

// What the bytes of one more changed cell cost: joined to the changed cell
// before it in the same frame, the cells between it and that one; else a
// new run's skip and entry bytes and the cell.
int updateCost(int cell, int lastChanged) {
    if (lastChanged >= 0 && cell - lastChanged <= JoinGap + 1) return cell - lastChanged;
    return 3;
}

// The error taking the wanted byte of cell k at frame f removes, summed over
// the frames from f on while the wanted byte stays and the shown one would
// not change without it.
float updateGain(std::span<const CellBytes> wanted, const FitInput& in, std::size_t f, std::size_t k, std::uint8_t shown) {
    const std::uint8_t want = wanted[f][k];
    float gain = 0;
    for (std::size_t g = f; g < wanted.size() && g < f + Lookahead && wanted[g][k] == want; ++g) {
        const std::size_t exact = in.exact[g][k];
        gain += in.distance[shown * 256u + exact] - in.distance[want * 256u + exact];
    }
    return gain;
}

// The updates made: all worth at least `price` per byte, and of those worth
// at least `lower` as many as `extra` bytes (as updateCost counts them) allow.
struct Prices {
    float price;
    float lower;
    long extra;
};

// Walks the frames with the updates the prices choose: the size of their
// changes. With `apply`, each frame is replaced by the one shown as soon as
// it is chosen; the gains look only at frames after it, still as wanted.
std::size_t chooseUpdates(std::span<CellBytes> frames, const FitInput& in, Prices prices, bool apply) {
    CellBytes shown = frames.front(), next{};
    const CellBytes first = frames.front();
    std::size_t size = changesSize(nullptr, first);
    for (std::size_t f = 1; f < frames.size(); ++f) {
        next = shown;
        int lastChanged = -1;
        for (int k = 0; k < static_cast<int>(zx::CellCount); ++k) {
            const std::size_t cell = static_cast<std::size_t>(k);
            if (frames[f][cell] == next[cell]) continue;
            const float gain = updateGain(frames, in, f, cell, next[cell]);
            const int cost = updateCost(k, lastChanged);
            if (gain <= 0 || gain < prices.lower * static_cast<float>(cost)) continue;
            if (gain < prices.price * static_cast<float>(cost)) {
                if (prices.extra < cost) continue;
                prices.extra -= cost;
            }
            next[cell] = frames[f][cell];
            lastChanged = k;
        }
        size += changesSize(&shown, next);
        shown = next;
        if (apply) frames[f] = next;
    }
    if (!in.once) size += changesSize(&shown, first);
    return size;
}

}  // namespace

std::size_t streamSize(std::span<const CellBytes> frames, bool once) {
    std::size_t size = 0;
    forEachChange(frames, once, [&](const CellBytes* before, const CellBytes& after, std::uint8_t, std::size_t) {
        size += changesSize(before, after);
    });
    return size;
}

std::optional<std::size_t> fitToMemory(std::span<CellBytes> frames, const FitInput& input, std::size_t capacity) {
    if (frames.empty() || input.exact.size() != frames.size()) return std::nullopt;
    if (const std::size_t size = streamSize(frames, input.once); size <= capacity) return size;
    // The price per byte: above `high` nothing is updated, at `low` too much.
    float low = 0, high = 1;
    while (chooseUpdates(frames, input, {high, high, 0}, false) > capacity) {
        if (high > 1000) return std::nullopt;  // no update is worth that: even frames without a change do not fit
        low = high;
        high *= 4;
    }
    for (int step = 0; step < 24 && high - low > high * 1e-4f; ++step) {
        const float middle = (low + high) / 2;
        if (chooseUpdates(frames, input, {middle, middle, 0}, false) <= capacity) high = middle;
        else low = middle;
    }
    // Many updates can be worth the same: the bytes left go to those just
    // below the price, first come first served, as many as still fit.
    Prices prices{high, high, 0};
    const std::size_t base = chooseUpdates(frames, input, prices, false);
    for (long extra = long(capacity - base); extra > 8; extra = extra * 3 / 4) {
        const Prices more{high, low, extra};
        if (const std::size_t size = chooseUpdates(frames, input, more, false); size <= capacity && size > base) {
            prices = more;
            break;
        }
    }
    return chooseUpdates(frames, input, prices, true);
}

}  // namespace frames
