#include "imaging/Adjustments.h"

#include <algorithm>
#include <cmath>

namespace imaging {

namespace {

// The luminance of linear sRGB primaries (IEC 61966-2-1, as Rec. 709).
constexpr double LumaRed = 0.2126, LumaGreen = 0.7152, LumaBlue = 0.0722;

}  // namespace

// Each step is skipped at its neutral value, so that the neutral table is
// bit for bit the plain decode table.
double adjustedEncoded(double encoded, const Adjustments& a) {
    double v = encoded;
    if (a.gamma != 1) v = std::pow(v, 1.0 / std::max(static_cast<double>(a.gamma), 1e-3));
    if (a.contrast != 1) v = (v - 0.5) * a.contrast + 0.5;
    if (a.brightness != 0) v += a.brightness;
    return std::clamp(v, 0.0, 1.0);
}

void saturateSum(double& red, double& green, double& blue, double limit, float saturation) {
    if (saturation == 1) return;
    const double grey = LumaRed * red + LumaGreen * green + LumaBlue * blue;
    const auto step = [&](double& channel) { channel = std::clamp(grey + saturation * (channel - grey), 0.0, limit); };
    step(red);
    step(green);
    step(blue);
}

LinearRgb saturated(LinearRgb c, float saturation) {
    double red = c.red, green = c.green, blue = c.blue;
    saturateSum(red, green, blue, 1, saturation);
    return {static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue)};
}

}  // namespace imaging
