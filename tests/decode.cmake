# The picture decoders on their libraries, and the EXIF reader. The tests
# write their fixtures with each library's own encoder.
find_package(GIF REQUIRED)
murava_test(decode_tests ExifTest.cpp GifDecoderTest.cpp)
target_link_libraries(decode_tests PRIVATE murava_decode GIF::GIF)
