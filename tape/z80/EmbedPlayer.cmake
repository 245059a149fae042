# Turns pasmo's output for player.asm into a C++ header: the code bytes and
# every symbol of the source as a constant of namespace NAMESPACE.
#   cmake -DBIN=player.bin -DSYMBOLS=player.sym -DOUT=PlayerCode.h -DNAMESPACE=player -P EmbedPlayer.cmake
file(READ "${BIN}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
set(bytes "")
set(at 0)
while(at LESS digits)
  string(SUBSTRING "${hex}" ${at} 32 row)
  string(REGEX REPLACE "(..)" "0x\\1," row "${row}")
  string(APPEND bytes "    ${row}\n")
  math(EXPR at "${at} + 32")
endwhile()

file(STRINGS "${SYMBOLS}" lines)
set(constants "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)[ \t]+EQU[ \t]+0*([0-9A-Fa-f]+)H$")
    string(APPEND constants "inline constexpr std::uint16_t ${CMAKE_MATCH_1} = 0x${CMAKE_MATCH_2};\n")
  endif()
endforeach()

file(WRITE "${OUT}.new" "// Made by the build from tape/z80/player.asm (pasmo); edit that file instead.
#pragma once

#include <cstdint>

namespace ${NAMESPACE} {

${constants}
// The code as assembled, to be placed at Origin.
inline constexpr std::uint8_t Code[${size}] = {
${bytes}};

}  // namespace ${NAMESPACE}
")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
