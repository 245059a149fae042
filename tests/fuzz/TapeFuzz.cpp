// libFuzzer target for the tape and screen readers: any bytes, any size.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <span>

#include "files/ScreenReader.h"
#include "files/TapeFile.h"
#include "files/TapeReader.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    check(attributesOfScreen(bytes).has_value() == (size == zx::ScreenSize));
    const TapeAttributes tape = attributesOfTape(bytes);
    check(tape.result >= TapeFound && tape.result <= TapeNoPicture);
    if (tape.result == TapeFound) {
        bool seen = false;
        for (std::size_t at = 0; at + zx::CellCount <= size && !seen; ++at)
            seen = std::equal(tape.attributes.begin(), tape.attributes.end(), data + at);
        check(seen);  // the attributes are bytes of the tape
    }
    return 0;
}
