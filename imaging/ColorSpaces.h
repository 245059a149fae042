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

// Ottosson's two matrices: linear sRGB to cone-like LMS (still linear
// light, so it adds and blurs like it), and the cube roots of LMS to
// lightness and the two opponent axes. oklabFromLinear is the one, a cube
// root, then the other.
struct Lms {
    float l = 0, m = 0, s = 0;
};
inline Lms lmsFromLinear(LinearRgb c) {
    return {0.4122214708f * c.red + 0.5363325363f * c.green + 0.0514459929f * c.blue,
            0.2119034982f * c.red + 0.6806995451f * c.green + 0.1073969566f * c.blue,
            0.0883024619f * c.red + 0.2817188376f * c.green + 0.6299787005f * c.blue};
}
inline Oklab oklabFromLmsRoots(Lms r) {
    return {0.2104542553f * r.l + 0.7936177850f * r.m - 0.0040720468f * r.s,
            1.9779984951f * r.l - 2.4285922050f * r.m + 0.4505937099f * r.s,
            0.0259040371f * r.l + 0.7827717662f * r.m - 0.8086757660f * r.s};
}
Oklab oklabFromLinear(LinearRgb linear);
float distanceSquared(Oklab x, Oklab y);

}  // namespace imaging
