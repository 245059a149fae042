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

# The tests of ROOM/UNIT.cpp are tests/ROOM/UNITTest.cpp, as in the native
# tree; the rooms below the pipeline build here whole.
set(tests ${PROJECT_SOURCE_DIR}/tests)
file(GLOB core_room_tests CONFIGURE_DEPENDS ${tests}/model/*Test.cpp ${tests}/view/*Test.cpp ${tests}/tools/*Test.cpp)
list(FILTER core_room_tests EXCLUDE REGEX "AllocationTest\\.cpp$")  # a program of their own, not built here
murava_node_test(core_tests ${core_room_tests})
target_link_libraries(core_tests PRIVATE murava_core)
murava_node_test(imaging_tests ${tests}/imaging/ColorSpacesTest.cpp ${tests}/imaging/MixColorsTest.cpp
  ${tests}/imaging/MatchTest.cpp ${tests}/pipeline/PictureCellsTest.cpp ${tests}/imaging/FitTest.cpp
  ${tests}/imaging/DiffusionTest.cpp ${tests}/imaging/HoldColorsTest.cpp
  ${tests}/pipeline/FrameConversionTest.cpp ${tests}/imaging/SearchedDitherTest.cpp ${tests}/imaging/CellBlurTest.cpp ${tests}/imaging/ImportOptionTableTest.cpp)
target_link_libraries(imaging_tests PRIVATE murava_imaging murava_pipeline)
murava_node_test(sink_tests ${tests}/pipeline/CellSinkTest.cpp ${tests}/pipeline/PreviewSinkTest.cpp
  ${tests}/forms/ExifTest.cpp ${tests}/pipeline/OrientationTest.cpp)
target_link_libraries(sink_tests PRIVATE murava_forms)
murava_node_test(tape_tests ${tests}/tape/FrameChangesTest.cpp ${tests}/tape/BankLayoutTest.cpp)
target_link_libraries(tape_tests PRIVATE murava_tape)
