// libFuzzer target for the PNG decoder.
#include "DecoderFuzz.h"
#include "forms/Png.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzing::fuzzDecoder(decode::decodePng, data, size);
}
