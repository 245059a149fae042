// libFuzzer target for the JPEG decoder.
#include "DecoderFuzz.h"
#include "forms/Jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzing::fuzzDecoder(decode::decodeJpeg, data, size);
}
