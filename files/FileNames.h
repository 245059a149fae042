#pragma once

#include <string>
#include <string_view>

// Letters A..Z made a..z; every other byte, UTF-8 ones too, unchanged.
std::string asciiLowerCase(std::string text);

// What follows the last dot of the file's own name (after its last "/"), in
// lower case; empty when that name has no dot.
std::string lowerExtension(const std::string& name);

// The file's own name (after its last "/") without its last dot and what
// follows: "pic" for "out/pic.tzx".
std::string bareName(const std::string& name);

// The working directory, ending in the path separator.
std::string workingDirectory();

// The name with "." + extension appended, unless it already ends so in any
// letter case; then it is returned unchanged.
std::string forceExtension(const std::string& name, std::string_view extension);

// A dialog's default file split at its last separator into the folder to open
// in and the name to propose. Without a separator, or with one only at the
// start, the whole is the name and no folder is given. A proposed name that is
// empty or holds a control character or one of " * / : < > ? \ | is dropped.
struct DefaultFile {
    std::string folder;
    std::string name;
};
DefaultFile splitDefaultFile(const std::string& defaultFile);
