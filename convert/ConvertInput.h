#pragma once

#include <optional>
#include <string>
#include <variant>

#include "convert/ConvertArguments.h"
#include "files/FileMessage.h"
#include "imaging/ConvertPicture.h"

struct Picture;

// The picture import choices of a command line (--fit --pad --match --dither
// --strength), or the usage error that refuses them.
struct ImportOptionsParse {
    std::optional<imaging::ImportOptions> options;
    std::string error;
};
[[nodiscard]] ImportOptionsParse importOptionsOf(const ConvertArguments& arguments);

// One input of murava-convert into the picture, in the form `from` names
// or, when it is empty, the one of the input's extension, among the forms
// with one of the uses (an input, or an animation frame). UnknownInputForm
// when neither tells the form.
struct UnknownInputForm {};
using InputLoad = std::variant<std::monostate, FileMessage, UnknownInputForm>;  // monostate: loaded
[[nodiscard]] InputLoad loadConvertInput(Picture& picture, const std::string& input, const std::string& from,
                                         const imaging::ImportOptions& options, unsigned uses);
