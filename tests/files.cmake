find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Gui)
pkg_check_modules(SPECTRUM REQUIRED IMPORTED_TARGET libspectrum)

murava_test(file_tests
  PictureFilesTest.cpp
  TapeTest.cpp
  ImageExportTest.cpp
  SafeWriteTest.cpp
  SaveKeepsFileTest.cpp
  FileCommandsTest.cpp
  ConvertTest.cpp
  ImportFilesTest.cpp
  ImportCommandTest.cpp
)
target_link_libraries(file_tests PRIVATE murava_files PNG::PNG ZLIB::ZLIB PkgConfig::SPECTRUM Qt6::Gui)
target_compile_definitions(file_tests PRIVATE MURAVA_CONVERT="$<TARGET_FILE:murava-convert>")
add_dependencies(file_tests murava-convert)
