#pragma once

#include <array>

#include "imaging/ColorSpaces.h"
#include "model/Palette.h"

// The colours the 72 mixes are matched by, in one of two terms.
namespace imaging {

enum MatchTerms {
    // What a chunky cell looks like on a Spectrum from a normal viewing
    // distance: the linear-light mean of its ink and its paper at the ZX
    // levels. Much lighter than the display colour: white on black bright
    // looks like sRGB grey 188, its display colour is 127.
    MatchScreen,
    // The palette's display colours, as the indexed view and the swatches show them.
    MatchDisplay,
};

struct MixColors {
    std::array<LinearRgb, palette::EntryCount> linear;
    std::array<Oklab, palette::EntryCount> oklab;
};

// Ink and paper of an attribute byte at the ZX levels (0; 192, or 255 when bright), in linear light.
LinearRgb screenInkLinear(std::uint8_t attribute);
LinearRgb screenPaperLinear(std::uint8_t attribute);

const MixColors& mixColors(MatchTerms terms);

}  // namespace imaging
