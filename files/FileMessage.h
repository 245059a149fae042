#pragma once

#include <string>

// A failure shown to the user: a message box title and its text.
struct FileMessage {
    std::string title;
    std::string text;
};

// Texts that name a file put the name on a line of its own.
inline FileMessage messageNaming(std::string title, std::string_view text, std::string_view name) {
    return {std::move(title), std::string(text) + "\n" + std::string(name)};
}
