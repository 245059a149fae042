#pragma once

#include <array>
#include <string>
#include <string_view>

// Where an option's choices come from: its own row, or the table of forms.
enum ChoiceSource {
    ChoicesListed,       // ConvertOption::choices
    ChoicesInputForms,   // every form an INPUT may be in
    ChoicesOutputForms,  // every form OUTPUT may be written in
};

// murava-convert's options, one row each. The parser, --help and the manual
// page all come from this table. An option with a value name takes a value;
// one with choices accepts only those (in any letter case) and hands them on
// in lower case. In help, "{pictures}" stands for the picture extensions.
struct ConvertOption {
    std::string_view name;          // long name, without the leading "--"
    std::string_view valueName;     // empty for a switch
    std::string_view choices;       // "a|b|c", or empty for a free value
    std::string_view defaultValue;  // empty: none
    std::string_view help;
    ChoiceSource choiceSource = ChoicesListed;
};

inline constexpr std::array<ConvertOption, 13> ConvertOptionTable = {{
    {"view", "VIEW", "zx|indexed", "indexed", "the view a BMP or PNG shows"},
    {"from", "FORM", "", "", "the input form (default: from INPUT's extension; {pictures} are an image)", ChoicesInputForms},
    {"to", "FORM", "", "", "the output form (default: from OUTPUT's extension)", ChoicesOutputForms},
    {"fit", "FIT", "crop|pad|stretch", "crop", "how an image fills the 32 x 24 cells"},
    {"pad", "INDEX", "", "0", "the palette index 0..71 of pad bars and transparent pixels"},
    {"match", "TERMS", "screen|display", "screen", "an image's cells to the mixes as a Spectrum shows them, or to their display colours"},
    {"dither", "DITHER", "none|diffuse", "none", "error diffusion over the cells of an image"},
    {"strength", "S", "", "1", "the strength of the diffusion, 0..1"},
    {"fps", "N", "", "10", "frames a second of an animation tape (two or more INPUTs), 1..50"},
    {"once", "", "", "", "an animation tape stops on its last frame instead of looping"},
    {"machine", "K", "48|128", "48", "the Spectrum an animation tape is for: 48 plays on all, 128 fills the banks"},
    {"help", "", "", "", "print this help and exit (only as the sole argument)"},
    {"version", "", "", "", "print the version and exit (only as the sole argument)"},
}};

// The option's choices "a|b|c" (empty for a free value) and its help text.
std::string optionChoices(const ConvertOption& option);
std::string optionHelp(const ConvertOption& option);

inline constexpr std::string_view ConvertVersion = "murava-convert 0.9a";
