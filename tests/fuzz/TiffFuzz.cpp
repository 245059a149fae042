// libFuzzer target for the TIFF decoder.
#include "DecoderFuzz.h"
#include "forms/Tiff.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzing::fuzzDecoder(decode::decodeTiff, data, size);
}
