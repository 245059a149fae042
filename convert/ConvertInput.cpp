#include "convert/ConvertInput.h"

#include <charconv>

#include "files/FormTable.h"
#include "files/FileIo.h"
#include "files/FileNames.h"
#include "files/ImportFile.h"

namespace {

template <typename Number>
std::optional<Number> wholeNumber(const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

ImportOptionsParse importOptionsOf(const ConvertArguments& arguments) {
    imaging::ImportOptions o;
    const std::string& fit = arguments.value("fit");
    o.fit = fit == "pad" ? imaging::FitPad : fit == "stretch" ? imaging::FitStretch : imaging::FitCrop;
    o.match = arguments.value("match") == "display" ? imaging::MatchDisplay : imaging::MatchScreen;
    o.dither = arguments.value("dither") == "diffuse" ? imaging::DitherDiffuse : imaging::DitherNone;
    const auto pad = wholeNumber<int>(arguments.value("pad"));
    if (!pad || *pad < 0 || *pad >= palette::EntryCount)
        return {std::nullopt, "--pad takes a palette index 0..71, not '" + arguments.value("pad") + "'"};
    o.padIndex = *pad;
    const auto strength = wholeNumber<double>(arguments.value("strength"));
    if (!strength || !(*strength >= 0 && *strength <= 1))
        return {std::nullopt, "--strength takes a number 0..1, not '" + arguments.value("strength") + "'"};
    o.strength = static_cast<float>(*strength);
    return {o, {}};
}

InputLoad loadConvertInput(Picture& picture, const std::string& input, const std::string& from,
                           const imaging::ImportOptions& options, unsigned uses) {
    const FileForm* form = from.empty() ? formOfExtension(lowerExtension(input), uses) : inputFormNamed(from, uses);
    if (!form) return UnknownInputForm{};
    // A missing file is said to be missing, whatever its form's own reader would call it.
    if (auto unreadable = unreadableFile(input)) return *std::move(unreadable);
    const std::optional<FileMessage> failure =
        form->load ? form->load(picture, input) : importFile(picture, input, form->importAs, options);
    if (failure) return *failure;
    return std::monostate{};
}
