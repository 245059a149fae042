/*
 * Builds two lookup tables over all 256 attribute bytes, the linear-light look of each and the
 * OKLab distance between every pair. Each is computed on its first request and then kept for the
 * rest of the run, so callers may hold the returned references.
 */
#include "imaging/AttributeDistances.h"

#include <cmath>
#include <memory>

#include "imaging/MixColors.h"

namespace imaging {

namespace {

LinearRgb screenLinear(std::uint8_t attribute) {
    const LinearRgb ink = screenInkLinear(attribute), paper = screenPaperLinear(attribute);
    // Averaged before the OKLab conversion, because light from neighbouring dots adds up linearly
    // and OKLab values do not.
    return {(ink.red + paper.red) / 2, (ink.green + paper.green) / 2, (ink.blue + paper.blue) / 2};
}

Oklab screenLook(std::uint8_t attribute) { return oklabFromLinear(screenLinear(attribute)); }

std::unique_ptr<AttributeDistances> buildDistances() {
    // On the heap, as 65536 floats are a lot for a stack frame.
    auto table = std::make_unique<AttributeDistances>();
    // The shown byte picks the block of 256: shown 2 against exact 3 is entry 515.
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            (*table)[static_cast<std::size_t>(a * 256 + b)] =
                std::sqrt(distanceSquared(screenLook(static_cast<std::uint8_t>(a)), screenLook(static_cast<std::uint8_t>(b))));
    return table;
}

}  // namespace

const std::array<LinearRgb, 256>& attributeLooks() {
    static const std::array<LinearRgb, 256> looks = [] {
        std::array<LinearRgb, 256> table{};
        for (int a = 0; a < 256; ++a) table[static_cast<std::size_t>(a)] = screenLinear(static_cast<std::uint8_t>(a));
        return table;
    }();
    return looks;
}

const AttributeDistances& attributeDistances() {
    static const std::unique_ptr<AttributeDistances> table = buildDistances();
    return *table;
}

}  // namespace imaging
