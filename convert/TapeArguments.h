#pragma once

#include <optional>
#include <string>

#include "convert/ConvertArguments.h"
#include "forms/FormTable.h"

// What a tape form is written with (--title and --author for a .tzx, --rate
// for a .wav), or the usage error that refuses them: each only with its form.
struct TapeOptionsParse {
    std::optional<TapeOptions> options;
    std::string error;
};

[[nodiscard]] TapeOptionsParse tapeOptionsOf(const ConvertArguments& arguments, const FileForm* output);
