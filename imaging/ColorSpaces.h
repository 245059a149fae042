#pragma once

#include <array>
#include <cstdint>

// The colour spaces of picture import, each named where it is used:
//   srgb8   8-bit sRGB as pictures store it (IEC 61966-2-1 transfer curve)
//   linear  linear-light sRGB primaries, 0..1: the space in which light adds
//   oklab   Björn Ottosson's OKLab, where Euclidean distance follows what we see
namespace imaging {

struct LinearRgb {
    float red = 0, green = 0, blue = 0;
    friend constexpr bool operator==(LinearRgb, LinearRgb) = default;
};

struct Oklab {
    float lightness = 0, a = 0, b = 0;
};

// One sRGB channel value, 0..1, to linear light and back.
double linearFromSrgb(double encoded);
double srgbFromLinear(double linear);

// The one decode table of all 256 srgb8 values, in linear light in 16-bit
// fixed point (linear * LinearScale, rounded), for summing many pixels in
// integers; built once. Tables for other transfers and with the import's
// adjustments come from imaging/LinearSamples, as this one at neutral.
inline constexpr std::uint32_t LinearScale = 65535;
const std::array<std::uint16_t, 256>& linearFixedOfSrgb8();

inline float linearFromSrgb8(std::uint8_t value) { return static_cast<float>(linearFromSrgb(value / 255.0)); }
std::uint8_t srgb8FromLinear(float linear);  // rounded, clamped to 0..255

Oklab oklabFromLinear(LinearRgb linear);
float distanceSquared(Oklab x, Oklab y);

}  // namespace imaging
