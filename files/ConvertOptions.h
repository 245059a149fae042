#pragma once

#include <array>
#include <string_view>

// murava-convert's options, one row each. The parser, --help and the manual
// page all come from this table. An option with a value name takes a value;
// one with choices accepts only those (in any letter case) and hands them on
// in lower case.
struct ConvertOption {
    std::string_view name;          // long name, without the leading "--"
    std::string_view valueName;     // empty for a switch
    std::string_view choices;       // "a|b|c", or empty for a free value
    std::string_view defaultValue;  // empty: none
    std::string_view help;
};

inline constexpr std::array<ConvertOption, 5> ConvertOptionTable = {{
    {"view", "VIEW", "zx|indexed", "indexed", "the view a BMP or PNG shows"},
    {"from", "FORM", "mrv|atr", "", "the input form (default: from INPUT's extension)"},
    {"to", "FORM", "mrv|atr|scr|tap|bmp|png", "", "the output form (default: from OUTPUT's extension)"},
    {"help", "", "", "", "print this help and exit (only as the sole argument)"},
    {"version", "", "", "", "print the version and exit (only as the sole argument)"},
}};

inline constexpr std::string_view ConvertVersion = "murava-convert 0.9a";
