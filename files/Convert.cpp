/*
 * Runs the command-line conversion: it settles the options, picks a load row and a save row by
 * extension, loads the picture, renders it and writes the result. Usage errors are found before
 * the input is opened, so they leave no output behind. The helpers that print an error also return
 * the exit status, which convertMain passes straight on.
 */
#include "files/Convert.h"

#include <algorithm>
#include <memory>

#include "files/ConvertArguments.h"
#include "files/FileFilters.h"
#include "files/FileNames.h"
#include "model/Picture.h"
#include "view/Renderer.h"

namespace {

// A dot before the last slash belongs to a folder, so "a.b/picture" has no extension and gives an
// empty string, as "picture." does.
std::string lowerExtension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return asciiLowerCase(name.substr(dot + 1));
}

// Drops the pattern's first two characters and compares the rest whole, so a row matches one
// extension only. The result points into the table, which must outlive it.
template <typename Table>
auto findByExtension(const Table& table, const std::string& ext) -> decltype(&table[0]) {
    for (const auto& row : table)
        if (row.filter.pattern.substr(2) == ext) return &row;
    return nullptr;
}

int usageError(const std::string& why, std::ostream& err) {
    err << "murava-convert: " << why << "\n" << convertUsage();
    return 2;
}

int report(const FileMessage& failure, std::ostream& err) {
    err << failure.title << ": " << failure.text << "\n";
    return 1;
}

// --help and --version answer only when they stand alone.
std::optional<int> answerAlone(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    for (const std::string_view word : {"--help", "--version"}) {
        // With both words given, --help is found first and is the one the error names.
        if (std::find(args.begin(), args.end(), std::string(word)) == args.end()) continue;
        if (args.size() != 1 || args[0] != word) return usageError(std::string(word) + " stands alone", err);
        out << (word == "--help" ? convertHelpText() : std::string(ConvertVersion) + "\n");
        return 0;
    }
    return std::nullopt;
}

}  // namespace

int convertMain(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    const auto end = std::find(args.begin(), args.end(), std::string("--"));
    // Only the arguments before "--" are searched, so a file called --help can still be given
    // after it.
    if (const auto answer = answerAlone(args.first(static_cast<std::size_t>(end - args.begin())), out, err)) return *answer;
    const ConvertParse parsed = parseConvertArguments(args);
    if (!parsed.arguments) return usageError(parsed.error, err);
    const ConvertArguments& options = *parsed.arguments;
    // Only the upper bound is checked here; front() below relies on the parser for at least one
    // input.
    if (options.inputs.size() > 1) return usageError("one INPUT only", err);

    const std::string& input = options.inputs.front();
    // A given --from or --to wins over the name's extension and goes through the same table
    // lookup.
    const std::string from = options.isGiven("from") ? options.value("from") : lowerExtension(input);
    const std::string to = options.isGiven("to") ? options.value("to") : lowerExtension(options.output);
    const OpenRow* load = findByExtension(OpenFilter, from);
    const SaveRow* save = findByExtension(SaveFilter, to);
    if (!load) return usageError("cannot tell the form of " + input + "; give --from", err);
    if (!save) return usageError("cannot tell the form to write " + options.output + " in; give --to", err);

    // The picture starts as the painter's does: every cell index 0, attribute 0.
    const auto picture = std::make_unique<Picture>();
    if (const auto failure = load->load(*picture, input)) return report(*failure, err);
    const auto renderer = std::make_unique<Renderer>(*picture);
    // The view is chosen before redrawView, and the image is taken after it.
    renderer->viewMode = options.value("view") == "zx" ? ViewZx : ViewIndexed;
    renderer->redrawView();
    // The written name may differ from OUTPUT, so the failure message uses this one.
    const std::string name = forceExtension(options.output, save->extension);
    if (!save->write({*picture, renderer->renderImage()}, name))
        return report(messageNaming("File error", "cannot write", name), err);
    return 0;
}
