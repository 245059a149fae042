# The WebAssembly build, taken by the top CMakeLists under emcmake: the rooms
# that build without Qt and without the system's picture and tape libraries,
# their tests run under Node, and the page.
#
# Emscripten 3.1.6 output needs Node's fetch off from Node 18 on; the
# emulator is given by dev.sh:
#   emcmake cmake -S . -B build-web -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch"
# Debian's emscripten finds its acorn (for the JavaScript it links) only there.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

add_subdirectory(imaging)
add_subdirectory(pipeline)
add_subdirectory(tape)
add_subdirectory(files)
add_subdirectory(forms)
add_subdirectory(commands)
add_subdirectory(web)

if(MURAVA_TESTS)
  enable_testing()
  include(web/CoreTests.cmake)
endif()
