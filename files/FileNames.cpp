/*
 * Handles file names as text: splits a dialog's default path into folder and name, finds, strips
 * and forces extensions, and gives the working directory as a prefix. Only the working directory
 * is asked of the system, so a name need not exist. Extensions are compared in ASCII lower case
 * through one shared helper.
 */
#include "files/FileNames.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr char Separator = static_cast<char>(std::filesystem::path::preferred_separator);

std::string asUtf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// The cast keeps UTF-8 bytes from 0x80 up from comparing as negative, and so as control
// characters, where char is signed.
bool fitsAsName(std::string_view name) {
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos;
    });
}

}  // namespace

std::string asciiLowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

std::string lowerExtension(const std::string& name) {
    const std::size_t slash = name.find_last_of('/');
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return asciiLowerCase(name.substr(dot + 1));
}

std::string workingDirectory() {
    std::error_code error;
    // On an error the path is empty, and the result is then a lone separator.
    std::string dir = asUtf8(std::filesystem::current_path(error));
    if (dir.empty() || dir.back() != Separator) dir += Separator;
    return dir;
}

std::string forceExtension(const std::string& name, std::string_view extension) {
    std::string suffix(1, '.');
    suffix.append(extension);
    // The tail is as long as the suffix, or the whole name when that is shorter, since the
    // unsigned difference would wrap. For "pic.SCR" and "scr" it is ".SCR", which matches once
    // lowered; an extension passed with capitals never matches.
    const std::string tail = asciiLowerCase(name.substr(name.size() > suffix.size() ? name.size() - suffix.size() : 0));
    return tail == suffix ? name : name + suffix;
}

DefaultFile splitDefaultFile(const std::string& defaultFile) {
    const std::size_t last = defaultFile.rfind(Separator);
    DefaultFile split;
    if (last == std::string::npos || last == 0) {
        split.name = defaultFile;
    } else {
        split.folder = defaultFile.substr(0, last);
        split.name = defaultFile.substr(last + 1);
    }
    // With "/" as separator, "/pic" was kept whole above and is dropped here for its slash,
    // leaving both fields empty.
    if (!fitsAsName(split.name)) split.name.clear();
    return split;
}

std::string bareName(const std::string& name) {
    // Without a "/" rfind gives npos, and npos + 1 wraps to 0, so the whole name is taken.
    const std::string own = name.substr(name.rfind('/') + 1);
    const std::size_t dot = own.rfind('.');
    // A dot in first place starts the name, not an extension: ".profile" stays whole.
    return dot == std::string::npos || dot == 0 ? own : own.substr(0, dot);
}
