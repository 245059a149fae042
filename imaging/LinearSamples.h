#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "imaging/Adjustments.h"

// The one place a stored sample value becomes linear light. Every table the
// cell sums read is built here from linearOfEncoded, so a change to how
// samples are read (a file's own gamma, a user's adjustment) is made once.
// Tables hold linear light in LinearScale units (ColorSpaces.h).
namespace imaging {

// How a file encodes its samples: the sRGB curve (also what a file that says
// nothing, or names an sRGB or ICC profile, is taken as), or a pure power
// law where it states its gamma (encoded = linear ^ gamma).
struct SampleTransfer {
    bool srgb = true;
    double gamma = 1.0 / 2.2;  // used only when srgb is false
    friend bool operator==(const SampleTransfer&, const SampleTransfer&) = default;
};

// One encoded sample, 0..1, to linear light 0..1, after the per-channel
// adjustments (Adjustments.h) on the encoded value.
double linearOfEncoded(double encoded, const SampleTransfer& transfer, const Adjustments& adjustments = {});

// All 256 values of an 8-bit sample, rounded to whole LinearScale units, so
// that sums of them are exact; for sRGB without adjustments exactly
// linearFixedOfSrgb8.
using LinearTable8 = std::array<std::uint16_t, 256>;
LinearTable8 linearTable8(const SampleTransfer& transfer, const Adjustments& adjustments = {});

// All 65536 values of a 16-bit sample, unrounded.
std::vector<float> linearTable16(const SampleTransfer& transfer, const Adjustments& adjustments = {});

}  // namespace imaging
