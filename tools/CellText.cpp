/*
 * Writes cell coordinates into the object's own buffer and returns a view of it, so the next call
 * overwrites the earlier text.
 */
#include "tools/CellText.h"

#include <charconv>

std::string_view CellText::format(int x, int y) {
    char* end = buffer_ + sizeof buffer_;
    char* p = std::to_chars(buffer_, end, x).ptr;
    *p++ = ':';
    p = std::to_chars(p, end, y).ptr;
    return {buffer_, static_cast<std::size_t>(p - buffer_)};
}

std::string_view CellText::format(int x, int y, int index) {
    // Three 11-character ints and three separators need at most 36 bytes.
    char* end = buffer_ + sizeof buffer_;
    char* p = buffer_ + format(x, y).size();
    *p++ = '(';
    p = std::to_chars(p, end, index).ptr;
    *p++ = ')';
    return {buffer_, static_cast<std::size_t>(p - buffer_)};
}
