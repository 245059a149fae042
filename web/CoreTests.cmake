# The core's own tests, built to WebAssembly and run under Node through ctest
# (the cross-compiling emulator): the same sources as in the native tree,
# for the rooms that build here. GoogleTest is built from Debian's sources.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

function(murava_node_test name)
  add_executable(${name} ${ARGN})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE gtest_main)
  # Big fixtures (12-megapixel pictures) grow the heap as they go.
  target_link_options(${name} PRIVATE -sALLOW_MEMORY_GROWTH=1)
  murava_warnings(${name})
  add_test(NAME wasm_${name} COMMAND ${name})
endfunction()

set(tests ${PROJECT_SOURCE_DIR}/tests)
file(GLOB tool_tests CONFIGURE_DEPENDS ${tests}/tools/*Test.cpp)  # one a tool, as in the native tree
murava_node_test(core_tests ${tests}/PaletteTest.cpp ${tests}/PictureTest.cpp ${tool_tests} ${tests}/RendererTest.cpp)
target_link_libraries(core_tests PRIVATE murava_core)
murava_node_test(imaging_tests ${tests}/ImagingTest.cpp ${tests}/HoldColorsTest.cpp ${tests}/FrameConversionTest.cpp
  ${tests}/SearchedDitherTest.cpp ${tests}/ImportOptionTextTest.cpp)
target_link_libraries(imaging_tests PRIVATE murava_imaging murava_pipeline)
murava_node_test(sink_tests ${tests}/CellSinkTest.cpp ${tests}/PreviewSinkTest.cpp ${tests}/ExifTest.cpp)
target_link_libraries(sink_tests PRIVATE murava_forms)
murava_node_test(tape_tests ${tests}/FrameChangesTest.cpp ${tests}/BankLayoutTest.cpp)
target_link_libraries(tape_tests PRIVATE murava_tape)
