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
float updateGain(const FitInput& in, std::size_t f, std::size_t k, std::uint8_t shown) {
    const std::uint8_t want = in.wanted[f][k];
    float gain = 0;
    for (std::size_t g = f; g < in.wanted.size() && g < f + Lookahead && in.wanted[g][k] == want; ++g) {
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

// The frames shown with the updates the prices choose.
void chooseUpdates(const FitInput& in, Prices prices, std::vector<CellBytes>& shown) {
    shown.assign(in.wanted.begin(), in.wanted.begin() + 1);
    for (std::size_t f = 1; f < in.wanted.size(); ++f) {
        CellBytes next = shown.back();
        int lastChanged = -1;
        for (int k = 0; k < static_cast<int>(zx::CellCount); ++k) {
            const std::size_t cell = static_cast<std::size_t>(k);
            if (in.wanted[f][cell] == next[cell]) continue;
            const float gain = updateGain(in, f, cell, next[cell]);
            const int cost = updateCost(k, lastChanged);
            if (gain <= 0 || gain < prices.lower * static_cast<float>(cost)) continue;
            if (gain < prices.price * static_cast<float>(cost)) {
                if (prices.extra < cost) continue;
                prices.extra -= cost;
            }
            next[cell] = in.wanted[f][cell];
            lastChanged = k;
        }
        shown.push_back(next);
    }
}

}  // namespace

std::size_t streamSize(std::span<const CellBytes> frames, bool once) {
    if (frames.empty()) return 0;
    std::size_t size = changesSize(nullptr, frames.front());
    for (std::size_t i = 1; i < frames.size(); ++i) size += changesSize(&frames[i - 1], frames[i]);
    if (!once) size += changesSize(&frames.back(), frames.front());
    return size;
}

FitResult fitToMemory(const FitInput& input, std::size_t capacity) {
    FitResult result;
    if (input.wanted.empty() || input.exact.size() != input.wanted.size()) return result;
    if (streamSize(input.wanted, input.once) <= capacity) {
        result.frames.assign(input.wanted.begin(), input.wanted.end());
        result.bytes = streamSize(result.frames, input.once);
        return result;
    }
    // The price per byte: above `high` nothing is updated, at `low` too much.
    std::vector<CellBytes> trial;
    float low = 0, high = 1;
    while (true) {
        chooseUpdates(input, {high, high, 0}, trial);
        if (streamSize(trial, input.once) <= capacity) break;
        if (high > 1000) return result;  // no update is worth that: even frames without a change do not fit
        low = high;
        high *= 4;
    }
    result.frames = trial;
    for (int step = 0; step < 24 && high - low > high * 1e-4f; ++step) {
        const float middle = (low + high) / 2;
        chooseUpdates(input, {middle, middle, 0}, trial);
        if (streamSize(trial, input.once) <= capacity) {
            high = middle;
            result.frames.swap(trial);
        } else {
            low = middle;
        }
    }
    // Many updates can be worth the same: the bytes left go to those just
    // below the price, first come first served, as many as still fit.
    result.bytes = streamSize(result.frames, input.once);
    for (long extra = long(capacity - result.bytes); extra > 8; extra = extra * 3 / 4) {
        chooseUpdates(input, {high, low, extra}, trial);
        if (const std::size_t size = streamSize(trial, input.once); size <= capacity && size > result.bytes) {
            result.frames.swap(trial);
            result.bytes = size;
            break;
        }
    }
    return result;
}

}  // namespace frames
