#pragma once

#include <array>
#include <string>
#include <string_view>

#include "imaging/ImportOptionTable.h"

// Where an option's choices come from: its own row, or the table of forms.
enum ChoiceSource {
    ChoicesListed,       // ConvertOption::choices
    ChoicesInputForms,   // every form an INPUT may be in
    ChoicesOutputForms,  // every form OUTPUT may be written in
    ChoicesImport,       // the import option of the same name: its choices, range and default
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
    const imaging::ImportOptionRow* importRow = nullptr;  // with ChoicesImport
};

// The converter's own options before the import options, and after them.
inline constexpr ConvertOption LeadingOptions[] = {
    {"view", "VIEW", "zx|indexed", "indexed", "the view a BMP or PNG shows"},
    {"from", "FORM", "", "", "the input form (default: from INPUT's extension; {pictures} are an image)", ChoicesInputForms},
    {"to", "FORM", "", "", "the output form (default: from OUTPUT's extension)", ChoicesOutputForms},
};
inline constexpr ConvertOption TrailingOptions[] = {
    {"fps", "N", "", "10", "frames a second of an animation tape, 1..50; one moving INPUT alone keeps its own rate unless given"},
    {"once", "", "", "", "an animation tape stops on its last frame instead of looping"},
    {"start", "S", "", "0", "seconds into an animated GIF or WebP or a video where its frames start"},
    {"duration", "S", "", "", "seconds of an animated GIF or WebP or a video to take (default: to its end)"},
    {"hold", "T", "", "0.015", "how much nearer (OKLab) another mix must be before a cell of a moving picture changes"},
    {"fit-memory", "", "", "", "frames that do not fit keep their changes that matter most instead of being refused"},
    {"report", "", "", "", "print the animation's frames, bytes of changes used of those free and mean error"},
    {"machine", "K", "48|128", "48", "the Spectrum an animation tape is for: 48 plays on all, 128 fills the banks"},
    // What the tape forms are written with (convert/TapeArguments).
    {"title", "TEXT", "", "", "the title a .tzx names in its archive-info block (default: OUTPUT's name without folder and extension)"},
    {"author", "TEXT", "", "", "the author a .tzx names in its archive-info block"},
    {"rate", "HZ", "", "44100", "samples a second of a .wav tape, 8000..192000"},
    {"help", "", "", "", "print this help and exit (only as the sole argument)"},
    {"version", "", "", "", "print the version and exit (only as the sole argument)"},
};

// The row of an import option, all of whose facts are in the import table.
constexpr ConvertOption importOption(const imaging::ImportOptionRow& row) {
    return {row.name, row.valueName, "", "", row.help, ChoicesImport, &row};
}

// Every row of the import table in its order, between the converter's own.
inline constexpr auto ConvertOptionTable = [] {
    std::array<ConvertOption, std::size(LeadingOptions) + imaging::ImportOptionTable.size() + std::size(TrailingOptions)> rows{};
    std::size_t k = 0;
    for (const ConvertOption& option : LeadingOptions) rows[k++] = option;
    for (const imaging::ImportOptionRow& row : imaging::ImportOptionTable) rows[k++] = importOption(row);
    for (const ConvertOption& option : TrailingOptions) rows[k++] = option;
    return rows;
}();

// The option's choices "a|b|c" (empty for a free value), its default
// (empty: none) and its help text.
std::string optionChoices(const ConvertOption& option);
std::string optionDefault(const ConvertOption& option);
std::string optionHelp(const ConvertOption& option);

// The import table's row of an import option; null for the others.
constexpr const imaging::ImportOptionRow* importRowOf(const ConvertOption& option) { return option.importRow; }

// What --version prints, before the version.
inline constexpr std::string_view ConvertProgram = "murava-convert";
