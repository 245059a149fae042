/*
 * Reads, writes, prints and parses import options through their table rows, so callers need no
 * code for each option. Values travel as double whatever their field's type: text is parsed and
 * range-checked against a row first, then stored by field. Two builds of the number helpers cover
 * libraries with and without floating-point charconv.
 */
#include "imaging/ImportOptionTable.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace imaging {

namespace {

// The float fields of the options, by field; null for the others.
template <typename Options>
auto adjustment(Options& o, ImportField field) -> decltype(&o.strength) {
    // Options is deduced const or not, so one switch serves both the reader and the writer.
    switch (field) {
    case ImportStrength: return &o.strength;
    case ImportBrightness: return &o.adjustments.brightness;
    case ImportContrast: return &o.adjustments.contrast;
    case ImportSaturation: return &o.adjustments.saturation;
    case ImportGamma: return &o.adjustments.gamma;
    default: return nullptr;
    }
}

#if __cpp_lib_to_chars >= 201611L
std::string shortest(double value) {
    // Enough for any double, whose shortest form takes at most 24 characters.
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc{} ? std::string(text, end) : std::string();
}

std::from_chars_result parseNumber(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
#else
// A library without the floating-point charconv (emscripten's libc++): the
// fewest digits that read back as the value, and strtod on the same
// plain decimal text from_chars takes (no space, '+', hex, inf or nan).
std::string shortest(double value) {
    char text[32];
    // Seventeen significant digits bring back any finite double, so the loop ends with a faithful
    // text; 0.1 already stops at one digit.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

std::from_chars_result parseNumber(const char* first, const char* last, double& value) {
    // strtod needs a terminated string, which the caller's range need not be, hence the copy.
    const std::string text(first, last);
    const bool plain = !text.empty() && text.find_first_not_of("0123456789.-eE") == std::string::npos;
    char* stop = nullptr;
    if (plain) value = std::strtod(text.c_str(), &stop);
    // Catches text of allowed characters that is still no number, such as "--5", where strtod
    // consumes nothing.
    if (!plain || stop == text.c_str()) return {first, std::errc::invalid_argument};
    // Carries the stop position from the copy back into the caller's range, so that trailing
    // characters can be noticed there.
    return {first + (stop - text.c_str()), std::errc{}};
}
#endif

}  // namespace

double importValue(const ImportOptions& options, ImportField field) {
    switch (field) {
    case ImportFit: return options.fit;
    case ImportPad: return options.padIndex;
    case ImportMatch: return options.match;
    case ImportDither: return options.dither;
    // The cases above must cover every field for which adjustment returns null, since the result
    // is dereferenced at once.
    default: return *adjustment(options, field);
    }
}

void setImportValue(ImportOptions& options, ImportField field, double value) {
    // Rounds instead of truncating, so 1.9999 selects 2. No range is checked here;
    // parseImportValue does that for text.
    const int whole = static_cast<int>(std::lround(value));
    switch (field) {
    case ImportFit: options.fit = static_cast<FitMode>(whole); break;
    case ImportPad: options.padIndex = whole; break;
    case ImportMatch: options.match = static_cast<MatchTerms>(whole); break;
    case ImportDither: options.dither = static_cast<DitherMode>(whole); break;
    default: *adjustment(options, field) = static_cast<float>(value); break;
    }
}

std::string importValueText(const ImportOptionRow& row, const ImportOptions& options) {
    const double value = importValue(options, row.field);
    if (row.kind != ImportKindChoice) return shortest(row.kind == ImportKindColour ? value : static_cast<float>(value));
    // The enum value doubles as the index into choices, so both must keep the same order; an index
    // past the list gives an empty string.
    const auto k = static_cast<std::size_t>(value);
    return k < row.choices.size() ? std::string(row.choices[k].name) : std::string();
}

std::string importChoiceNames(const ImportOptionRow& row) {
    std::string names;
    // The separator goes before each name but the first, as in "crop|pad|stretch".
    for (const ImportChoice& choice : row.choices) names.append(names.empty() ? "" : "|").append(choice.name);
    return names;
}

std::optional<double> parseImportValue(const ImportOptionRow& row, std::string_view text) {
    if (row.kind == ImportKindChoice) {
        // The match is exact, case included, and the position found is the enum value.
        for (std::size_t k = 0; k < row.choices.size(); ++k)
            if (row.choices[k].name == text) return static_cast<double>(k);
        return std::nullopt;
    }
    double value = 0;
    const char* end = text.data() + text.size();
    // A colour is parsed as an integer, so "3.5" stops at the point and is refused below for its
    // leftover text.
    const auto [stop, error] = row.kind == ImportKindColour ? [&] {
        int index = 0;
        const auto result = std::from_chars(text.data(), end, index);
        value = index;
        return result;
    }() : parseNumber(text.data(), end, value);
    // The whole text must be used up: "0.5x" parses as 0.5 but leaves the x.
    if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
    // Negated so that NaN, for which both comparisons are false, is refused too.
    if (!(value >= row.minimum && value <= row.maximum)) return std::nullopt;
    return value;
}

std::string importValueRange(const ImportOptionRow& row) {
    if (row.kind == ImportKindChoice) return importChoiceNames(row);
    // Gamma's row, for example, reads "a number 0.2..5".
    const std::string range = shortest(row.minimum) + ".." + shortest(row.maximum);
    return (row.kind == ImportKindColour ? "a palette index " : "a number ") + range;
}

}  // namespace imaging
