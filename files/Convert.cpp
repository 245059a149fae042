#include "files/Convert.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "files/FileFilters.h"
#include "files/FileNames.h"
#include "model/Picture.h"
#include "view/Renderer.h"

namespace {

constexpr const char* Usage =
    "usage: murava-convert [--view zx|indexed] [--from mrv|atr] [--to mrv|atr|scr|tap|bmp|png] INPUT OUTPUT\n";

struct Options {
    ViewMode view = ViewIndexed;
    std::string from, to, input, output;
};

std::string lowerExtension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return asciiLowerCase(name.substr(dot + 1));
}

std::optional<Options> parse(std::span<const std::string> args) {
    Options options;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--view" && hasValue) {
            const std::string& v = args[++i];
            if (v != "zx" && v != "indexed") return std::nullopt;
            options.view = v == "zx" ? ViewZx : ViewIndexed;
        } else if (arg == "--from" && hasValue) {
            options.from = args[++i];
        } else if (arg == "--to" && hasValue) {
            options.to = args[++i];
        } else if (arg.starts_with("--")) {
            return std::nullopt;
        } else {
            names.push_back(arg);
        }
    }
    if (names.size() != 2) return std::nullopt;
    options.input = names[0];
    options.output = names[1];
    return options;
}

template <typename Table>
auto findByExtension(const Table& table, const std::string& ext) -> decltype(&table[0]) {
    for (const auto& row : table)
        if (row.filter.pattern.substr(2) == ext) return &row;
    return nullptr;
}

int report(const FileMessage& failure, std::ostream& err) {
    err << failure.title << ": " << failure.text << "\n";
    return 1;
}

}  // namespace

int convertMain(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        out << Usage;
        return 0;
    }
    const auto options = parse(args);
    const OpenRow* load = options ? findByExtension(OpenFilter, options->from.empty() ? lowerExtension(options->input) : options->from) : nullptr;
    const SaveRow* save = options ? findByExtension(SaveFilter, options->to.empty() ? lowerExtension(options->output) : options->to) : nullptr;
    if (!load || !save) {
        err << Usage;
        return 2;
    }
    // The picture starts as the painter's does: every cell index 0, attribute 0.
    const auto picture = std::make_unique<Picture>();
    if (const auto failure = load->load(*picture, options->input)) return report(*failure, err);
    const auto renderer = std::make_unique<Renderer>(*picture);
    renderer->viewMode = options->view;
    renderer->redrawView();
    const std::string name = forceExtension(options->output, save->extension);
    if (!save->write({*picture, renderer->renderImage()}, name))
        return report(messageNaming("File error", "cannot write", name), err);
    return 0;
}
