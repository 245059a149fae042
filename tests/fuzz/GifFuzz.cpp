// libFuzzer target for the GIF decoder.
#include "DecoderFuzz.h"
#include "forms/Gif.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzing::fuzzDecoder(decode::decodeGif, data, size);
}
