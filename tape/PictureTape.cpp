#include "tape/PictureTape.h"

#include <algorithm>

#include "model/Picture.h"
#include "tape/TapeBlock.h"

namespace {

// The loader "chunky", as the program block carries it (the block builder
// adds the length, flag and check byte). Numbers in the BASIC lines are
// ASCII digits, 0x0E and the five-byte small-integer form 00 00 lo hi 00.
constexpr std::uint8_t LoaderProgram[] = {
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
};
static_assert(sizeof LoaderProgram == 126);

constexpr unsigned AutostartLine = 10;
constexpr unsigned AttributesAddress = 22528;

constexpr auto LoaderHeader = tapeblock::programHeader("chunky", sizeof LoaderProgram, AutostartLine);
constexpr auto ScreenHeader = tapeblock::codeHeader("screen", zx::CellCount, AttributesAddress);

}  // namespace

tapeblock::Blocks pictureTape(const Picture& picture) {
    return {tapeblock::headerBlock(LoaderHeader), tapeblock::dataBlock(LoaderProgram), tapeblock::headerBlock(ScreenHeader),
            tapeblock::dataBlock({picture.attributes(), zx::CellCount})};
}

std::span<const std::uint8_t> loaderLine(unsigned number) {
    std::size_t at = 0;
    while (at + 4 <= sizeof LoaderProgram) {
        const std::size_t length = LoaderProgram[at + 2] | LoaderProgram[at + 3] << 8;
        if ((LoaderProgram[at] << 8 | LoaderProgram[at + 1]) == static_cast<int>(number))
            return {LoaderProgram + at, 4 + length};
        at += 4 + length;
    }
    return {};
}
