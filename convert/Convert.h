#pragma once

#include <ostream>
#include <span>
#include <string>

// murava-convert [OPTION...] INPUT... OUTPUT, options as in ConvertOptions.h.
// Exit status 0 on success (silent), 1 when a file fails, 2 for a usage error.
int convertMain(std::span<const std::string> args, std::ostream& out, std::ostream& err);
