#pragma once

#include <array>
#include <cstdint>

#include "imaging/ColorSpaces.h"
#include "imaging/LinearSamples.h"
#include "imaging/Srgb8Image.h"

// How the cell sums read pixel x of one row, whatever its samples: its
// linear light in LinearScale units, multiplied by its opacity 0..255 where
// the row has one (Opaque false). Each reader is a small value made per row.
// 8-bit samples read as whole numbers, summed exactly in integers (Total).
namespace imaging {

// 8-bit samples at the channel offsets O, known when compiled so that a
// pixel's samples are read without looking the offsets up.
template <ChannelOffsets O>
struct Bytes8Pixels {
    static constexpr int Bpp = O.bytesPerPixel;
    static constexpr bool HasAlpha = O.alpha >= 0;
    static constexpr bool Opaque = !HasAlpha;
    static constexpr double OpacityUnit = HasAlpha ? 1.0 / 255 : 1.0;
    using Total = std::uint64_t;
    const std::uint8_t* row;
    const std::uint16_t* linear;  // a LinearTable8
    const std::uint8_t* at(int x) const { return row + x * Bpp; }
    std::uint32_t opacity(int x) const { return HasAlpha ? at(x)[O.alpha] : 1; }
    std::uint32_t red(int x) const { return opacity(x) * linear[at(x)[O.red]]; }
    std::uint32_t green(int x) const { return opacity(x) * linear[at(x)[O.green]]; }
    std::uint32_t blue(int x) const { return opacity(x) * linear[at(x)[O.blue]]; }

    // The sums of pixels [first, end), the hot loop of a cell's whole
    // pixels: an opaque pixel's samples read at fixed offsets from a moving
    // pointer, two pixels a step into two sets of sums (measured faster
    // than reading a pixel's bytes as one word and shifting them out).
    void sumWhole(int first, int end, Total& r, Total& g, Total& b, Total& a) const {
        if constexpr (Opaque) {
            Total r0 = 0, g0 = 0, b0 = 0, r1 = 0, g1 = 0, b1 = 0;
            const std::uint8_t* p = at(first);
            int x = first;
            for (; x + 1 < end; x += 2, p += 2 * Bpp) {
                r0 += linear[p[O.red]];
                g0 += linear[p[O.green]];
                b0 += linear[p[O.blue]];
                r1 += linear[p[Bpp + O.red]];
                g1 += linear[p[Bpp + O.green]];
                b1 += linear[p[Bpp + O.blue]];
            }
            if (x < end) {
                r0 += linear[p[O.red]];
                g0 += linear[p[O.green]];
                b0 += linear[p[O.blue]];
            }
            r += r0 + r1;
            g += g0 + g1;
            b += b0 + b1;
        } else {
            for (int x = first; x < end; ++x) {
                r += red(x);
                g += green(x);
                b += blue(x);
                if constexpr (HasAlpha) a += opacity(x);
            }
        }
    }
};

// 16-bit native-endian samples, Channels a pixel; opacity scaled to 0..255.
template <int Channels, bool HasAlpha>
struct Samples16Pixels {
    static constexpr bool Opaque = !HasAlpha;
    static constexpr double OpacityUnit = HasAlpha ? 1.0 / 255 : 1.0;
    using Total = double;
    const std::uint16_t* row;
    ChannelOffsets o;     // in samples
    const float* linear;  // a 16-bit table
    const std::uint16_t* at(int x) const { return row + x * Channels; }
    double opacity(int x) const { return HasAlpha ? at(x)[o.alpha] * (255.0 / 65535.0) : 1; }
    double red(int x) const { return opacity(x) * linear[at(x)[o.red]]; }
    double green(int x) const { return opacity(x) * linear[at(x)[o.green]]; }
    double blue(int x) const { return opacity(x) * linear[at(x)[o.blue]]; }
};

// A colour table decoded once: per entry its linear light already
// multiplied by its opacity. Indices past the table read as transparent black.
struct IndexedTable {
    std::array<std::uint32_t, 256> red{}, green{}, blue{}, opacity{};
    // The same, two channels a word (red and blue in the low 32 bits, green
    // and opacity in the high), so that a pixel costs two loads: each value
    // is below 2^24 (255 x LinearScale), so 256 of them add up in their lane
    // without reaching the other.
    std::array<std::uint64_t, 256> redGreen{}, blueOpacity{};
};
// `colors` are 0xAARRGGBB entries in the encoding `linear` (a LinearTable8) decodes.
IndexedTable indexedTable(const std::uint32_t* colors, int count, const std::uint16_t* linear);

struct IndexedPixels {
    static constexpr bool Opaque = false;
    static constexpr double OpacityUnit = 1.0 / 255;
    using Total = std::uint64_t;
    const std::uint8_t* row;
    const IndexedTable* table;
    std::uint32_t opacity(int x) const { return table->opacity[row[x]]; }
    std::uint32_t red(int x) const { return table->red[row[x]]; }
    std::uint32_t green(int x) const { return table->green[row[x]]; }
    std::uint32_t blue(int x) const { return table->blue[row[x]]; }

    // The sums of pixels [first, end), in runs of at most LaneRun pixels
    // summed two channels a word.
    static constexpr int LaneRun = 256;
    static_assert(std::uint64_t{LaneRun} * 255 * LinearScale <= 0xFFFFFFFFu, "a run's sum stays inside its lane");
    void sumWhole(int first, int end, Total& r, Total& g, Total& b, Total& a) const {
        constexpr std::uint64_t Low = 0xFFFFFFFFu;
        for (int x = first; x < end;) {
            const int runEnd = end - x > LaneRun ? x + LaneRun : end;
            std::uint64_t rg = 0, ba = 0;
            for (; x < runEnd; ++x) {
                rg += table->redGreen[row[x]];
                ba += table->blueOpacity[row[x]];
            }
            r += rg & Low;
            g += rg >> 32;
            b += ba & Low;
            a += ba >> 32;
        }
    }
};

}  // namespace imaging
