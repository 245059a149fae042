#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/ConvertOptions.h"

// A parsed murava-convert command line: every option of the table with its
// value (the default when not given; choices in lower case), the inputs in
// the order given and the output.
struct ConvertArguments {
    std::array<std::string, ConvertOptionTable.size()> values;
    std::array<bool, ConvertOptionTable.size()> given{};
    std::vector<std::string> inputs;
    std::string output;

    // The value of the option called name (which must be in the table).
    [[nodiscard]] const std::string& value(std::string_view name) const;
    [[nodiscard]] bool isGiven(std::string_view name) const;
};

struct ConvertParse {
    std::optional<ConvertArguments> arguments;
    std::string error;  // why the command line was refused, when it was
};

// Options may stand anywhere; "--" ends them, so later arguments are names
// even when they start with "-". At least one input and the output.
[[nodiscard]] ConvertParse parseConvertArguments(std::span<const std::string> args);

std::string convertUsage();     // the one usage line
std::string convertHelpText();  // usage, every option with its values and default, exit statuses
