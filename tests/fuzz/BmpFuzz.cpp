// libFuzzer target for the BMP decoder.
#include "DecoderFuzz.h"
#include "forms/Bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzing::fuzzDecoder(decode::decodeBmp, data, size);
}
