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
    static const std::array<std::uint16_t, 256> table = [] {
        std::array<std::uint16_t, 256> t{};
        for (int v = 0; v < 256; ++v)
            t[static_cast<std::size_t>(v)] = static_cast<std::uint16_t>(std::lround(linearFromSrgb(v / 255.0) * LinearScale));
        return t;
    }();
    return table;
}

std::uint8_t srgb8FromLinear(float linear) {
    const double encoded = srgbFromLinear(std::clamp(static_cast<double>(linear), 0.0, 1.0));
    return static_cast<std::uint8_t>(std::lround(encoded * 255));
}

// Ottosson's reference: linear sRGB to cone-like LMS, a cube root, then to
// lightness and the two opponent axes.
Oklab oklabFromLinear(LinearRgb c) {
    const float l = 0.4122214708f * c.red + 0.5363325363f * c.green + 0.0514459929f * c.blue;
    const float m = 0.2119034982f * c.red + 0.6806995451f * c.green + 0.1073969566f * c.blue;
    const float s = 0.0883024619f * c.red + 0.2817188376f * c.green + 0.6299787005f * c.blue;
    const float l3 = std::cbrt(l), m3 = std::cbrt(m), s3 = std::cbrt(s);
    return {0.2104542553f * l3 + 0.7936177850f * m3 - 0.0040720468f * s3,
            1.9779984951f * l3 - 2.4285922050f * m3 + 0.4505937099f * s3,
            0.0259040371f * l3 + 0.7827717662f * m3 - 0.8086757660f * s3};
}

float distanceSquared(Oklab x, Oklab y) {
    const float dl = x.lightness - y.lightness, da = x.a - y.a, db = x.b - y.b;
    return dl * dl + da * da + db * db;
}

}  // namespace imaging
