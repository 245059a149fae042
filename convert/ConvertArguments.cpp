/*
 * Turns the command line into checked option values and file names, and builds the help from the
 * same option table. Parsing gathers raw values and counts by table row, then checks them as a
 * whole, so a refusal yields an error text and no arguments. Value arrays share the table's row
 * order, which is how a lookup by name finds its value. Choices and defaults come from the same
 * two functions for both checking and help, so the two agree.
 */
#include "convert/ConvertArguments.h"

#include <array>
#include <cstddef>
#include <vector>

#include "convert/MovingInput.h"
#include "files/FileNames.h"
#include "forms/FormTable.h"

namespace {

// The table's size stands for "not found": the parser tests for it, and the accessors' at() throws
// on it.
std::size_t rowOf(std::string_view name) {
    for (std::size_t k = 0; k < ConvertOptionTable.size(); ++k)
        if (ConvertOptionTable[k].name == name) return k;
    return ConvertOptionTable.size();  // not in the table
}

// Compares whole entries of a list split at '|'. For "a|bc" and "bc", "a" fails, the rest becomes
// "bc", and with no bar left that is compared entire.
bool isChoice(std::string_view choices, std::string_view value) {
    while (!choices.empty()) {
        const std::size_t bar = choices.find('|');
        if (choices.substr(0, bar) == value) return true;
        choices = bar == std::string_view::npos ? std::string_view{} : choices.substr(bar + 1);
    }
    return false;
}

// The values as given: each option's last one, and how many times it came.
struct GivenOptions {
    std::array<std::string, ConvertOptionTable.size()> values;
    std::array<int, ConvertOptionTable.size()> counts{};
};

// Returns an empty string when all is well. On an error the later rows of result stay unfilled, so
// the caller must drop it.
std::string checkValues(const GivenOptions& given, ConvertArguments& result) {
    for (std::size_t k = 0; k < ConvertOptionTable.size(); ++k) {
        const ConvertOption& row = ConvertOptionTable[k];
        result.given[k] = given.counts[k] > 0;
        // The default goes in first, so a row skipped below still has its value.
        result.values[k] = optionDefault(row);
        // Options without a value leave here, so repeating one is no error; repeating one that
        // takes a value is.
        if (row.valueName.empty() || !result.given[k]) continue;
        if (given.counts[k] > 1) return "--" + std::string(row.name) + " is given more than once";
        std::string value = given.values[k];
        if (const std::string choices = optionChoices(row); !choices.empty()) {
            // Only values from a list are lowered; free ones keep their letter case.
            value = asciiLowerCase(value);
            if (!isChoice(choices, value))
                return "--" + std::string(row.name) + " takes " + choices + ", not '" + value + "'";
        }
        result.values[k] = value;
    }
    return {};
}

// An option the table does not have. One that looks like a file name
// ("-dash.png") is most often one: say how to give it.
std::string unknownOption(const std::string& arg) {
    // The quoted name stops at '=', while the hint below needs the whole argument, as a file name
    // may contain one.
    std::string error = "unknown option '" + arg.substr(0, arg.find('=')) + "'";
    if (arg.find_first_of("./") != std::string::npos) error += " (to name the file " + arg + ", put -- before it)";
    return error;
}

}  // namespace

// An empty result means that the option takes free text.
std::string optionChoices(const ConvertOption& option) {
    switch (option.choiceSource) {
    case ChoicesInputForms: return inputFormChoices();
    case ChoicesOutputForms: return outputFormChoices();
    // A row marked ChoicesImport must have an import row, as the pointer is not tested.
    case ChoicesImport: return importChoiceNames(*importRowOf(option));
    case ChoicesListed: break;
    }
    return std::string(option.choices);
}

std::string optionDefault(const ConvertOption& option) {
    if (const imaging::ImportOptionRow* row = importRowOf(option)) return importValueText(*row, imaging::ImportOptions{});
    return std::string(option.defaultValue);
}

std::string optionHelp(const ConvertOption& option) {
    std::string help(option.help);
    constexpr std::string_view Marker = "{pictures}";
    if (const std::size_t at = help.find(Marker); at != std::string::npos) help.replace(at, Marker.size(), pictureExtensions());
    return help;
}

const std::string& ConvertArguments::value(std::string_view name) const { return values.at(rowOf(name)); }
bool ConvertArguments::isGiven(std::string_view name) const { return given.at(rowOf(name)); }

// Long options only: "--name value" or "--name=value", anywhere among the
// names; "--" ends them. (Our own few lines: a command-line library would
// cost every run its start-up, the most of a small conversion's time.)
ConvertParse parseConvertArguments(std::span<const std::string> args) {
    GivenOptions given;
    std::vector<std::string> names;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& arg = args[k];
        if (arg == "--") {
            names.insert(names.end(), args.begin() + static_cast<std::ptrdiff_t>(k) + 1, args.end());
            break;
        }
        // An empty argument and a lone "-" count as names.
        if (arg.size() < 2 || arg[0] != '-') {
            names.push_back(arg);
            continue;
        }
        if (arg[1] != '-') return {std::nullopt, unknownOption(arg)};
        const std::size_t equals = arg.find('=');
        // For "--fps=25" the '=' is at 5, so 3 characters from 2 on give "fps".
        const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const std::size_t at = rowOf(name);
        if (at == ConvertOptionTable.size()) return {std::nullopt, unknownOption(arg)};
        ++given.counts[at];
        if (ConvertOptionTable[at].valueName.empty()) {
            if (equals != std::string::npos) return {std::nullopt, "unexpected value after '--" + name + "'"};
            continue;
        }
        if (equals != std::string::npos) {
            // Splits at the first '=' only; "--name=" gives an empty value.
            given.values[at] = arg.substr(equals + 1);
        } else if (k + 1 < args.size()) {
            // The next argument is taken whatever it looks like, even with a leading "-", and the
            // loop then passes over it.
            given.values[at] = args[++k];
        } else {
            return {std::nullopt, "missing value after '--" + name + "'"};
        }
    }

    ConvertArguments result;
    if (std::string error = checkValues(given, result); !error.empty()) return {std::nullopt, error};
    // The split below needs two names; a single one is taken for the INPUT.
    if (names.size() < 2) return {std::nullopt, names.empty() ? "no INPUT and OUTPUT given" : "no OUTPUT given"};
    result.inputs.assign(names.begin(), names.end() - 1);
    result.output = names.back();
    return {std::move(result), {}};
}

std::string convertUsage() { return "usage: murava-convert [OPTION...] INPUT... OUTPUT\n"; }

std::string convertHelpText() {
    std::string text = convertUsage() +
        "Converts a picture from one form to another with Murava painter's own loaders and writers.\n"
        "\nOptions:\n";
    for (const ConvertOption& row : ConvertOptionTable) {
        std::string left = "  --";
        left.append(row.name);
        const std::string choices = optionChoices(row);
        if (!row.valueName.empty()) left.append(" ").append(choices.empty() ? std::string(row.valueName) : choices);
        // Pads to column 38: 30 characters get 8 spaces, and 38 or more get one.
        text.append(left).append(left.size() < 38 ? 38 - left.size() : 1, ' ').append(optionHelp(row));
        if (const std::string value = optionDefault(row); !value.empty()) text.append(" (default ").append(value).append(")");
        text += '\n';
    }
    text += "\n\"--\" ends the options. Option values may be written in any letter case.\n"
            "Exit status: 0 on success; 1 when a file cannot be read or written, or the frames of an animation\n"
            "do not fit on a tape; 2 for a usage error.\n";
    return text;
}
