/*
 * Moves colours between 8-bit sRGB, linear light and OKLab. Channels pass through a pair of
 * transfer curves, and whole colours through LMS and its cube roots.
 */
#include "imaging/ColorSpaces.h"

#include <algorithm>
#include <cmath>

namespace imaging {

// IEC 61966-2-1: a linear toe below the break point, a 2.4 power above it.
double linearFromSrgb(double encoded) {
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double srgbFromLinear(double linear) {
    return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

const std::array<std::uint16_t, 256>& linearFixedOfSrgb8() {
    // Built on the first call and shared by reference afterwards; white gives 65535, the most an
    // entry can hold.
    static const std::array<std::uint16_t, 256> table = [] {
        std::array<std::uint16_t, 256> t{};
        for (int v = 0; v < 256; ++v)
            t[static_cast<std::size_t>(v)] = static_cast<std::uint16_t>(std::lround(linearFromSrgb(v / 255.0) * LinearScale));
        return t;
    }();
    return table;
}

std::uint8_t srgb8FromLinear(float linear) {
    // Clamping first keeps the rounded product within a byte: linear 0.5 encodes to about 0.735
    // and gives 188.
    const double encoded = srgbFromLinear(std::clamp(static_cast<double>(linear), 0.0, 1.0));
    return static_cast<std::uint8_t>(std::lround(encoded * 255));
}

Oklab oklabFromLinear(LinearRgb c) {
    const Lms lms = lmsFromLinear(c);
    // cbrt also takes negative values, where pow would give NaN.
    return oklabFromLmsRoots({std::cbrt(lms.l), std::cbrt(lms.m), std::cbrt(lms.s)});
}

float distanceSquared(Oklab x, Oklab y) {
    const float dl = x.lightness - y.lightness, da = x.a - y.a, db = x.b - y.b;
    return dl * dl + da * da + db * db;
}

}  // namespace imaging
