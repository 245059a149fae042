#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The blocks of a tape as the Spectrum ROM saves and loads them. Every block:
//     flag        0x00 for a header, 0xFF for data
//     payload
//     check byte  the XOR of the flag and the payload
// A header's payload is 17 bytes: type, name padded to 10 with spaces,
// the data's length, and two parameters whose meaning depends on the type,
// the numbers 16-bit little-endian. How a form stores the blocks is the job
// of tape/TapFile for a .tap, and of libspectrum for a .tzx and an audio
// recording (tape/TzxFile, tape/WavFile).
namespace tapeblock {

inline constexpr std::uint8_t HeaderFlag = 0x00, DataFlag = 0xFF;
inline constexpr std::size_t HeaderPayload = 17;
inline constexpr std::size_t NameLength = 10;
inline constexpr std::size_t Overhead = 2;  // flag and check byte around a payload

// Where the header's fields sit in its payload.
inline constexpr std::size_t TypeAt = 0, NameAt = 1, LengthAt = 11, Parameter1At = 13, Parameter2At = 15;

enum HeaderType : std::uint8_t {
    HeaderTypeProgram = 0,  // parameters: the autostart line, the program's length without variables
    HeaderTypeCode = 3,     // parameters: the start address, 32768
};

// What SAVE ""CODE writes as the second parameter of a CODE header.
inline constexpr unsigned CodeParameter2 = 32768;

struct TapeHeader {
    HeaderType type;
    std::string_view name;  // at most NameLength characters
    unsigned length;
    unsigned parameter1, parameter2;
};

// A program with no variables that runs itself from `autostartLine`.
constexpr TapeHeader programHeader(std::string_view name, unsigned length, unsigned autostartLine) {
    return {HeaderTypeProgram, name, length, autostartLine, length};
}
// Bytes that LOAD ""CODE puts at `start`.
constexpr TapeHeader codeHeader(std::string_view name, unsigned length, unsigned start) {
    return {HeaderTypeCode, name, length, start, CodeParameter2};
}

// One block: flag, payload, check byte. A tape is its blocks in order.
using Block = std::vector<std::uint8_t>;
using Blocks = std::vector<Block>;

// The 17 bytes of a header's payload.
std::array<std::uint8_t, HeaderPayload> headerPayload(const TapeHeader& header);

// XOR of a block's flag and payload, the check byte that ends every block;
// over a whole block, 0 where it is sound.
std::uint8_t checksum(std::span<const std::uint8_t> bytes);

Block dataBlock(std::span<const std::uint8_t> payload);
Block headerBlock(const TapeHeader& header);

// A 16-bit little-endian number of a header's payload.
constexpr unsigned word(std::span<const std::uint8_t> bytes, std::size_t at) { return bytes[at] | bytes[at + 1] << 8; }

}  // namespace tapeblock
