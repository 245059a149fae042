#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The blocks of a .tap as the Spectrum ROM saves and loads them. Every block:
//     length      16-bit little-endian, counting the flag and the check byte
//     flag        0x00 for a header, 0xFF for data
//     payload
//     check byte  the XOR of the flag and the payload
// A header's payload is 17 bytes: type, name padded to 10 with spaces,
// the data's length, and two parameters whose meaning depends on the type.
namespace tapeblock {

inline constexpr std::uint8_t HeaderFlag = 0x00, DataFlag = 0xFF;
inline constexpr std::size_t HeaderPayload = 17;
inline constexpr std::size_t NameLength = 10;
inline constexpr std::size_t Overhead = 4;  // length, flag and check byte around a payload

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

// The 17 bytes of a header's payload.
std::array<std::uint8_t, HeaderPayload> headerPayload(const TapeHeader& header);

// XOR of a block's flag and payload, the check byte that ends every block.
std::uint8_t checksum(std::span<const std::uint8_t> flagAndPayload);

// Lays one block at `out`, which has room for payload.size() + Overhead
// bytes; returns the byte after it.
std::uint8_t* layBlock(std::uint8_t* out, std::uint8_t flag, std::span<const std::uint8_t> payload);
std::uint8_t* layHeaderBlock(std::uint8_t* out, const TapeHeader& header);

// The same, appended to a tape in the making.
void appendBlock(std::vector<std::uint8_t>& tape, std::uint8_t flag, std::span<const std::uint8_t> payload);
void appendHeaderBlock(std::vector<std::uint8_t>& tape, const TapeHeader& header);

}  // namespace tapeblock
