#pragma once

#include <string>
#include <string_view>

// A failure shown to the user: a message box title and its text, and for
// the converter's one-line report the file it concerns and, where known,
// why (the system's reason, or what was wrong with the file).
struct FileMessage {
    std::string title;
    std::string text;
    std::string file;   // empty when the failure concerns no one file
    std::string cause;  // empty when the text says all
};

// Texts that name a file put the name on a line of its own.
inline FileMessage messageNaming(std::string title, std::string_view text, std::string_view name) {
    return {std::move(title), std::string(text) + "\n" + std::string(name), std::string(name), {}};
}
