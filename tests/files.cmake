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
  SourceFormsTest.cpp
  AnimationConvertTest.cpp
  FormTableTest.cpp
  TapeBlockTest.cpp
  TapeFormsTest.cpp
  SnapshotImportTest.cpp
)
target_link_libraries(file_tests PRIVATE murava_convert murava_commands PNG::PNG ZLIB::ZLIB PkgConfig::SPECTRUM Qt6::Gui)
target_compile_definitions(file_tests PRIVATE MURAVA_CONVERT="$<TARGET_FILE:murava-convert>"
  MURAVA_RESOURCES="${PROJECT_SOURCE_DIR}/resources")
add_dependencies(file_tests murava-convert)

# The animation tape run on an emulated Z80 (z80ex) in a 48K Spectrum's memory.
find_library(Z80EX_LIBRARY z80ex REQUIRED)
find_path(Z80EX_INCLUDE z80ex/z80ex.h REQUIRED)
murava_test(player_tests AnimationTapeTest.cpp FrameChangesTest.cpp RomTapeTest.cpp ZxMachine.cpp ZxMachineTest.cpp FuseTest.cpp
  BankLayoutTest.cpp)
# The players' addresses, as the build assembled them.
target_include_directories(player_tests PRIVATE ${Z80EX_INCLUDE} ${PROJECT_BINARY_DIR}/tape/z80)
target_link_libraries(player_tests PRIVATE murava_forms ${Z80EX_LIBRARY} PkgConfig::SPECTRUM)

# Moving pictures: clips the tests make (giflib, libwebp, FFmpeg's tool),
# their decoders, the converter's animation tapes from them.
pkg_check_modules(WEBPMUX REQUIRED IMPORTED_TARGET libwebpmux libwebp)
find_package(GIF REQUIRED)
add_library(murava_clip_maker STATIC ClipMaker.cpp)
target_link_libraries(murava_clip_maker PUBLIC GIF::GIF PkgConfig::WEBPMUX)
murava_test(motion_tests MotionDecodeTest.cpp MotionConvertTest.cpp FramesAsStillsTest.cpp HostileClipTest.cpp FitMemoryTest.cpp VideoFramesTest.cpp)
target_link_libraries(motion_tests PRIVATE murava_clip_maker murava_convert)
# The clips' tapes played on the emulated 48K.
target_link_libraries(player_tests PRIVATE murava_clip_maker murava_convert)
