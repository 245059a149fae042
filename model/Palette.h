#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The 72 ink/paper/bright mixes a picture is painted with. Slot 72 is a
// 73rd, never-set entry (black, attribute 0) that only a loaded indexed
// file can name; no index above it has a slot.
namespace palette {

inline constexpr int EntryCount = 72;
inline constexpr int SlotCount = 73;

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

struct Entry {
    Rgb color;                // what the eye sees of the checkerboard mix
    std::uint8_t attribute;   // the ZX attribute byte: ink, paper, bright; flash off
};

using PaletteTable = std::array<Entry, SlotCount>;

// Lookups are total: anything outside 0..72 reads as slot 72.
Rgb displayColor(int index);
std::uint8_t attributeOf(int index);

inline constexpr std::uint8_t NoIndex = 0xFF;
// Of every attribute byte: the first palette index with exactly that
// attribute, or NoIndex. Loading a picture looks up every cell in it.
extern const std::array<std::uint8_t, 256> IndexOfAttribute;

// The palette index whose attribute is exactly this byte, if any.
inline std::optional<int> indexOfAttribute(std::uint8_t attribute) {
    const std::uint8_t index = IndexOfAttribute[attribute];
    if (index == NoIndex) return std::nullopt;
    return index;
}

}  // namespace palette
