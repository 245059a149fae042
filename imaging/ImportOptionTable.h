#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "imaging/ConvertPicture.h"

// The choices of picture import, one row each, in the order the import
// dialog shows them: murava-convert's option table and its parsing, and
// the dialog's controls, are all made from these rows.
namespace imaging {

// One value of a choice: the converter's word for it and the dialog's text,
// listed in the order of the enum they stand for.
struct ImportChoice {
    std::string_view name;
    std::string_view text;
    std::string_view tip = {};  // the dialog's tooltip on it, if any
};

inline constexpr ImportChoice FitChoices[] = {{"crop", "Crop to fill"}, {"pad", "Pad"}, {"stretch", "Stretch"}};
inline constexpr ImportChoice MatchChoices[] = {{"screen", "As a Spectrum shows it"}, {"display", "Display colours"}};
inline constexpr ImportChoice DitherChoices[] = {
    {"none", "None", "Every cell its nearest mix"},
    {"diffuse", "Error diffusion", "Each cell passes what its mix misses on to the cells after it"},
    {"search", "Search",
     "The cells chosen together so that the picture looks best from a distance: slower, and nearer than diffusion"},
};

enum ImportField {
    ImportFit,
    ImportPad,
    ImportMatch,
    ImportDither,
    ImportStrength,
    ImportBrightness,
    ImportContrast,
    ImportSaturation,
    ImportGamma,
};

enum ImportKind {
    ImportKindChoice,  // one of `choices`
    ImportKindColour,  // a palette index 0..71
    ImportKindNumber,  // minimum..maximum
};

struct ImportOptionRow {
    ImportField field;
    ImportKind kind;
    std::string_view name;       // the converter's option, without "--"
    std::string_view valueName;  // in its help
    std::string_view label;      // the dialog's
    std::span<const ImportChoice> choices;
    double minimum = 0, maximum = 0;  // of a number or colour
    double step = 0;                  // of the dialog's spin box
    int decimals = 0;
    std::string_view help;  // the converter's
};

inline constexpr std::array<ImportOptionRow, 9> ImportOptionTable = {{
    {ImportFit, ImportKindChoice, "fit", "FIT", "Fit:", FitChoices, 0, 0, 0, 0,
     "how an image fills the 32 x 24 cells"},
    {ImportPad, ImportKindColour, "pad", "INDEX", "Pad colour:", {}, 0, 71, 1, 0,
     "the palette index 0..71 of pad bars and transparent pixels"},
    {ImportMatch, ImportKindChoice, "match", "TERMS", "Match:", MatchChoices, 0, 0, 0, 0,
     "an image's cells to the mixes as a Spectrum shows them, or to their display colours"},
    {ImportDither, ImportKindChoice, "dither", "DITHER", "Dither:", DitherChoices, 0, 0, 0, 0,
     "none, error diffusion, or a search for the cells whose blurred look is nearest the image's"},
    {ImportStrength, ImportKindNumber, "strength", "S", "Strength:", {}, 0, 1, 0.1, 2,
     "the strength of the diffusion or the search, 0..1 (0: no dither)"},
    {ImportBrightness, ImportKindNumber, "brightness", "B", "Brightness:", {}, -1, 1, 0.05, 2,
     "added to an image's sRGB values, -1..1: above 0 lighter, below 0 darker"},
    {ImportContrast, ImportKindNumber, "contrast", "C", "Contrast:", {}, 0, 4, 0.05, 2,
     "scales an image's sRGB values about mid-grey, 0..4: above 1 harder, below 1 flatter"},
    {ImportSaturation, ImportKindNumber, "saturation", "SAT", "Saturation:", {}, 0, 4, 0.05, 2,
     "an image's colourfulness in linear light, 0..4: 0 grey, above 1 more colourful"},
    {ImportGamma, ImportKindNumber, "gamma", "G", "Gamma:", {}, 0.2, 5, 0.05, 2,
     "an image's sRGB values to the power 1/G, 0.2..5: above 1 lighter mid-tones, below 1 darker"},
}};

constexpr const ImportOptionRow& importOptionRow(ImportField field) {
    for (const ImportOptionRow& row : ImportOptionTable)
        if (row.field == field) return row;
    return ImportOptionTable[0];  // every field has a row (the table test walks them)
}

// The field's value in options: a choice as its enum value, a colour as its
// index, a number as it is.
double importValue(const ImportOptions& options, ImportField field);
void setImportValue(ImportOptions& options, ImportField field, double value);

// The row's value as the converter writes it: a choice's name, a number
// in its shortest form ("0.5"); and its choices "a|b|c" (empty for others).
std::string importValueText(const ImportOptionRow& row, const ImportOptions& options);
std::string importChoiceNames(const ImportOptionRow& row);

// The value of a converter's text for the row, or nullopt when out of
// range; the text that says what it takes ("a palette index 0..71").
std::optional<double> parseImportValue(const ImportOptionRow& row, std::string_view text);
std::string importValueRange(const ImportOptionRow& row);

}  // namespace imaging
