#pragma once

#include <array>
#include <cstdint>

#include "imaging/ColorSpaces.h"

// How far apart two attribute bytes look on a Spectrum: the OKLab distance
// between their cells seen from a normal viewing distance (the linear-light
// mean of ink and paper at the ZX levels; flash ignored). The error of a
// shown animation frame against the exact one is measured in these terms.
namespace imaging {

using AttributeDistances = std::array<float, 256 * 256>;  // [shown * 256 + exact]

const AttributeDistances& attributeDistances();

// The look of each attribute byte's cell, in linear light.
const std::array<LinearRgb, 256>& attributeLooks();

}  // namespace imaging
