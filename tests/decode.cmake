# The picture decoders on their libraries, and the EXIF reader.
murava_test(decode_tests ExifTest.cpp)
target_link_libraries(decode_tests PRIVATE murava_decode)
