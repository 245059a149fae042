#pragma once

#include <string>
#include <string_view>

#include "forms/FormFunctions.h"

struct Picture;

// The picture's 768 attribute bytes as source code to build into a program:
// an assembler include (pasmo, z80asm and their kin) and a C header. The label
// or array name comes from the file's name.
std::string assemblerSource(const Picture& picture, std::string_view label);
std::string cHeaderSource(const Picture& picture, std::string_view name);

// The file's name without folder and extension, made a name both languages
// take: letters, digits and '_' only, not starting with a digit, not an
// instruction, register, directive or C keyword.
std::string sourceLabel(std::string_view fileName);

// The picture's attribute bytes as an assembler include and as a C header,
// under a label made from the file's name.
[[nodiscard]] WriteResult saveAssemblerFile(const SaveSource& source, const std::string& name);
[[nodiscard]] WriteResult saveCHeaderFile(const SaveSource& source, const std::string& name);
