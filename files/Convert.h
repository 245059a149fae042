#pragma once

#include <ostream>
#include <span>
#include <string>

// murava-convert [--view zx|indexed] [--from mrv|atr] [--to mrv|atr|scr|tap|bmp|png] INPUT OUTPUT
// Exit status 0 on success (silent), 1 when a file fails, 2 for a usage error.
int convertMain(std::span<const std::string> args, std::ostream& out, std::ostream& err);
