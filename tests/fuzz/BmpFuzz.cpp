// libFuzzer target for the BMP decoder.
#include "DecoderFuzz.h"
#include "decode/BmpDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzing::fuzzDecoder(decode::decodeBmp, data, size);
}
