// libFuzzer target for the WebP decoder.
#include "DecoderFuzz.h"
#include "forms/Webp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzing::fuzzDecoder(decode::decodeWebp, data, size);
}
