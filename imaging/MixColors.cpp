/*
 * Works out the colour of the palette mixes in linear light and in Oklab, under either matching
 * term. A colour function, screenLinear or displayLinear, is handed to buildMixColors, which calls
 * it for each palette index to fill a table. mixColors keeps both finished tables and returns a
 * reference to one.
 */
#include "imaging/MixColors.h"

#include "model/ZxScreen.h"

namespace imaging {

namespace {

// ZX colour number: blue bit 0, red bit 1, green bit 2; a lit channel shows
// the level of the attribute's brightness.
LinearRgb zxColorLinear(int number, std::uint8_t attribute) {
    const float lit = linearFromSrgb8((attribute & zx::BrightBit) ? 255 : 192);
    return {number & 2 ? lit : 0.0f, number & 4 ? lit : 0.0f, number & 1 ? lit : 0.0f};
}

LinearRgb screenLinear(int index) {
    const std::uint8_t attribute = palette::attributeOf(index);
    const LinearRgb ink = screenInkLinear(attribute), paper = screenPaperLinear(attribute);
    // Averaged in linear light: index 4 (0x15, cyan ink on red paper) has each channel lit once,
    // so each comes out as half the linear value of 192.
    return {(ink.red + paper.red) / 2, (ink.green + paper.green) / 2, (ink.blue + paper.blue) / 2};
}

LinearRgb displayLinear(int index) {
    const palette::Rgb c = palette::displayColor(index);
    return {linearFromSrgb8(c.red), linearFromSrgb8(c.green), linearFromSrgb8(c.blue)};
}

MixColors buildMixColors(LinearRgb (*colorOf)(int)) {
    MixColors mixes{};
    for (int i = 0; i < palette::EntryCount; ++i) {
        mixes.linear[static_cast<std::size_t>(i)] = colorOf(i);
        mixes.oklab[static_cast<std::size_t>(i)] = oklabFromLinear(colorOf(i));
    }
    return mixes;
}

}  // namespace

LinearRgb screenInkLinear(std::uint8_t attribute) { return zxColorLinear(zx::inkOf(attribute), attribute); }
LinearRgb screenPaperLinear(std::uint8_t attribute) { return zxColorLinear(zx::paperOf(attribute), attribute); }

const MixColors& mixColors(MatchTerms terms) {
    // Both tables are built on the first call, whichever term it asks for.
    static const MixColors screen = buildMixColors(screenLinear);
    static const MixColors display = buildMixColors(displayLinear);
    return terms == MatchDisplay ? display : screen;
}

}  // namespace imaging
