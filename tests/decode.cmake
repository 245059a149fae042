# The picture decoders on their libraries, and the EXIF reader. The tests
# write their fixtures with each library's own encoder.
find_package(GIF REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(DECODE_TEST_LIBS REQUIRED IMPORTED_TARGET libwebp libwebpmux libwebpdemux libtiff-4)
murava_test(decode_tests CellSinkTest.cpp PreviewSinkTest.cpp PngDecoderTest.cpp JpegDecoderTest.cpp BmpDecoderTest.cpp BmpRunLengthsTest.cpp PictureFormTest.cpp ExifTest.cpp GifDecoderTest.cpp WebpDecoderTest.cpp WebpCanvasTest.cpp TiffDecoderTest.cpp)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
target_link_libraries(decode_tests PRIVATE murava_forms GIF::GIF PkgConfig::DECODE_TEST_LIBS PNG::PNG JPEG::JPEG)
