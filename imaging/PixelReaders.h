#pragma once

#include <array>
#include <cstdint>

#include "imaging/LinearSamples.h"
#include "imaging/Srgb8Image.h"

// How the cell sums read pixel x of one row, whatever its samples: its
// linear light in LinearScale units, multiplied by its opacity 0..255 where
// the row has one (Opaque false). Each reader is a small value made per row.
// 8-bit samples read as whole numbers, summed exactly in integers (Total).
namespace imaging {

// 8-bit samples, Bpp bytes a pixel, at the channel offsets.
template <int Bpp, bool HasAlpha>
struct Bytes8Pixels {
    static constexpr bool Opaque = !HasAlpha;
    static constexpr double OpacityUnit = HasAlpha ? 1.0 / 255 : 1.0;
    using Total = std::uint64_t;
    const std::uint8_t* row;
    ChannelOffsets o;
    const std::uint16_t* linear;  // a LinearTable8
    const std::uint8_t* at(int x) const { return row + x * Bpp; }
    std::uint32_t opacity(int x) const { return HasAlpha ? at(x)[o.alpha] : 1; }
    std::uint32_t red(int x) const { return opacity(x) * linear[at(x)[o.red]]; }
    std::uint32_t green(int x) const { return opacity(x) * linear[at(x)[o.green]]; }
    std::uint32_t blue(int x) const { return opacity(x) * linear[at(x)[o.blue]]; }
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
};

}  // namespace imaging
