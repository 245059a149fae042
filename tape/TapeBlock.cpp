/*
 * Frames payloads as tape blocks. A header is first laid out as its fixed payload, then headers
 * and data alike go through block, which adds flag and check byte. Nothing here keeps state
 * between calls.
 */
#include "tape/TapeBlock.h"

#include <algorithm>

namespace tapeblock {

namespace {

void putWord(std::uint8_t* out, unsigned value) {
    // Low byte first: 6912 (0x1B00) becomes 0x00, 0x1B. Bits above the sixteenth are dropped.
    out[0] = static_cast<std::uint8_t>(value & 0xFF);
    out[1] = static_cast<std::uint8_t>(value >> 8 & 0xFF);
}

Block block(std::uint8_t flag, std::span<const std::uint8_t> payload) {
    Block bytes;
    bytes.reserve(payload.size() + Overhead);
    bytes.push_back(flag);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    // Taken before the check byte is appended, so it covers just flag and payload.
    bytes.push_back(checksum(bytes));
    return bytes;
}

}  // namespace

std::array<std::uint8_t, HeaderPayload> headerPayload(const TapeHeader& header) {
    std::array<std::uint8_t, HeaderPayload> payload{};
    payload[TypeAt] = header.type;
    std::uint8_t* name = payload.data() + NameAt;
    std::fill_n(name, NameLength, ' ');
    // Overwrites the spaces from the left; a longer name is cut at NameLength.
    std::copy_n(header.name.begin(), std::min(header.name.size(), NameLength), name);
    putWord(payload.data() + LengthAt, header.length);
    putWord(payload.data() + Parameter1At, header.parameter1);
    putWord(payload.data() + Parameter2At, header.parameter2);
    return payload;
}

std::uint8_t checksum(std::span<const std::uint8_t> bytes) {
    std::uint8_t sum = 0;
    for (const std::uint8_t byte : bytes) sum ^= byte;
    return sum;
}

Block dataBlock(std::span<const std::uint8_t> payload) { return block(DataFlag, payload); }

Block headerBlock(const TapeHeader& header) { return block(HeaderFlag, headerPayload(header)); }

}  // namespace tapeblock
