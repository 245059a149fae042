#include "tape/PictureTape.h"

#include <algorithm>

#include "model/Picture.h"

namespace {

// Every block: length (16-bit little-endian), flag (0x00 header, 0xFF data),
// payload, then the XOR of flag and payload. Numbers in the BASIC lines are
// ASCII digits, 0x0E and the five-byte small-integer form 00 00 lo hi 00.
constexpr std::uint8_t TapeLoaderBlock[] = {
    // program header
    0x13, 0x00,                                          // block length 19
    0x00,                                                // flag: header
    0x00,                                                // type 0: program
    'c', 'h', 'u', 'n', 'k', 'y', ' ', ' ', ' ', ' ',    // name "chunky"
    0x7E, 0x00,                                          // data length 126
    0x0A, 0x00,                                          // autostart line 10
    0x7E, 0x00,                                          // program length 126, no variables
    0x08,                                                // checksum

    // program data
    0x80, 0x00,                                          // block length 128
    0xFF,                                                // flag: data
    // 0 REM <routine>: the routine sits at PROG + 5
    0x00, 0x00, 0x1C, 0x00, 0xEA,
    0x21, 0x00, 0x40,                                    //   LD HL,16384   start of the bitmap
    0x11, 0x01, 0x40,                                    //   LD DE,16385
    0x36, 0x55,                                          //   LD (HL),0x55
    0x01, 0x00, 0x01,                                    //   LD BC,256
    0xED, 0xB0,                                          //   LDIR          one pixel line of 0x55
    0x36, 0xAA,                                          //   LD (HL),0xAA
    0x0D,                                                //   DEC C         BC = 255
    0xED, 0xB0,                                          //   LDIR          one pixel line of 0xAA
    0x21, 0x00, 0x40,                                    //   LD HL,16384
    0x06, 0x16,                                          //   LD B,22       BC = 5632
    0xED, 0xB0,                                          //   LDIR          repeat the 512 bytes to 22527
    0xC9,                                                //   RET
    0x0D,
    // 10 LOAD "" CODE 22528
    0x00, 0x0A, 0x10, 0x00, 0xEF, 0x22, 0x22, 0xAF,
    '2', '2', '5', '2', '8', 0x0E, 0x00, 0x00, 0x00, 0x58, 0x00,
    0x0D,
    // 20 BORDER 0 : RANDOMIZE USR (PEEK 23635 + 256 * PEEK 23636 + 5)
    0x00, 0x14, 0x39, 0x00, 0xE7,
    '0', 0x0E, 0x00, 0x00, 0x00, 0x00, 0x00,
    ':', 0xF9, 0xC0, '(', 0xBE,
    '2', '3', '6', '3', '5', 0x0E, 0x00, 0x00, 0x53, 0x5C, 0x00,
    '+', '2', '5', '6', 0x0E, 0x00, 0x00, 0x00, 0x01, 0x00,
    '*', 0xBE, '2', '3', '6', '3', '6', 0x0E, 0x00, 0x00, 0x54, 0x5C, 0x00,
    '+', '5', 0x0E, 0x00, 0x00, 0x05, 0x00, 0x00,
    ')', 0x0D,
    // 30 PAUSE 0
    0x00, 0x1E, 0x09, 0x00, 0xF2, '0', 0x0E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0D,
    0x1F,                                                // checksum
};
static_assert(sizeof TapeLoaderBlock == 151);

constexpr std::uint8_t TapeCodeHeader[] = {
    0x13, 0x00,                                          // block length 19
    0x00,                                                // flag: header
    0x03,                                                // type 3: bytes (CODE)
    's', 'c', 'r', 'e', 'e', 'n', ' ', ' ', ' ', ' ',    // name "screen"
    0x00, 0x03,                                          // data length 768
    0x00, 0x58,                                          // start address 22528, the attributes
    0x00, 0x80,                                          // parameter 2: 32768
    0xD4,                                                // checksum
};
static_assert(sizeof TapeCodeHeader == 21);

constexpr std::uint8_t CodeDataStart[] = {
    0x02, 0x03,                                          // block length 770
    0xFF,                                                // flag: data
};

}  // namespace

std::uint8_t tapeChecksum(const std::uint8_t* flagAndPayload, std::size_t length) {
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < length; ++i) sum ^= flagAndPayload[i];
    return sum;
}

std::array<std::uint8_t, TapeSize> buildTape(const Picture& picture) {
    std::array<std::uint8_t, TapeSize> tape{};
    auto out = std::copy(std::begin(TapeLoaderBlock), std::end(TapeLoaderBlock), tape.begin());
    out = std::copy(std::begin(TapeCodeHeader), std::end(TapeCodeHeader), out);
    out = std::copy(std::begin(CodeDataStart), std::end(CodeDataStart), out);
    const auto flag = out - 1;
    out = std::copy_n(picture.attributes(), zx::CellCount, out);
    *out = tapeChecksum(&*flag, 1 + zx::CellCount);
    return tape;
}

std::span<const std::uint8_t> loaderLine(unsigned number) {
    constexpr std::size_t ProgramStart = 24, ProgramEnd = sizeof TapeLoaderBlock - 1;  // after the data block's length and flag
    std::size_t at = ProgramStart;
    while (at + 4 <= ProgramEnd) {
        const std::size_t length = TapeLoaderBlock[at + 2] | TapeLoaderBlock[at + 3] << 8;
        if ((TapeLoaderBlock[at] << 8 | TapeLoaderBlock[at + 1]) == static_cast<int>(number))
            return {TapeLoaderBlock + at, 4 + length};
        at += 4 + length;
    }
    return {};
}
