#pragma once

#include <array>
#include <cstdint>

#include "imaging/ColorSpaces.h"

// The picture adjustments of import: brightness, contrast, gamma and
// saturation, each neutral by default, where neutral leaves every cell
// exactly as it is without them.
//
// Brightness, contrast and gamma work per channel on the encoded sRGB value
// (srgb8 / 255, 0..1): steps there look even to the eye, and it is where
// photo editors apply theirs, so a setting means what a user expects. As
// they act on one sample at a time they fold into the 256-entry decode
// table that the cell sums read every sample through.
//
// Saturation works in linear light: each colour is mixed with the grey of
// its own luminance (the sRGB / Rec. 709 weights), which keeps luminance
// and is a linear map. A linear map of an average is the average of the
// mapped pixels, so it is applied once per cell to the sums, not per pixel.
namespace imaging {

struct Adjustments {
    float brightness = 0;  // -1..1, added to the encoded value: above 0 lighter
    float contrast = 1;    // 0..4, scales the encoded value about mid-grey 0.5: above 1 harder
    float gamma = 1;       // 0.2..5, the encoded value to the power 1 / gamma: above 1 lighter mid-tones
    float saturation = 1;  // 0..4, the distance from the grey of equal luminance: 0 grey, above 1 more colourful
    friend constexpr bool operator==(const Adjustments&, const Adjustments&) = default;
};

// The encoded value 0..1 after gamma, contrast and brightness, clamped to
// 0..1 (imaging/LinearSamples folds it into the decode tables).
double adjustedEncoded(double encoded, const Adjustments& adjustments);

// The saturation step on a linear colour. `limit` is where each channel is
// clamped to after it (1 for a colour; for a sum of n opaque pixels, n), as
// more saturation leaves the gamut.
LinearRgb saturated(LinearRgb linear, float saturation);
void saturateSum(double& red, double& green, double& blue, double limit, float saturation);

}  // namespace imaging
