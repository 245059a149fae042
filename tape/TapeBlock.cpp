/*
 * Builds tape blocks byte by byte, into a buffer the caller has sized or at the end of a growing
 * vector. A header is first turned into its payload, then takes the same path as data. Length,
 * flag and check byte are therefore written in one place.
 */
#include "tape/TapeBlock.h"

#include <algorithm>

namespace tapeblock {

namespace {

std::uint8_t* layWord(std::uint8_t* out, unsigned value) {
    *out++ = static_cast<std::uint8_t>(value & 0xFF);
    *out++ = static_cast<std::uint8_t>(value >> 8 & 0xFF);
    return out;
}

}  // namespace

std::array<std::uint8_t, HeaderPayload> headerPayload(const TapeHeader& header) {
    std::array<std::uint8_t, HeaderPayload> payload{};
    payload[0] = header.type;
    std::uint8_t* name = payload.data() + 1;
    std::fill_n(name, NameLength, ' ');
    // A longer name is cut at 10 characters; a shorter one keeps the spaces filled in before.
    std::copy_n(header.name.begin(), std::min(header.name.size(), NameLength), name);
    std::uint8_t* out = layWord(name + NameLength, header.length);
    out = layWord(out, header.parameter1);
    layWord(out, header.parameter2);
    return payload;
}

std::uint8_t checksum(std::span<const std::uint8_t> flagAndPayload) {
    std::uint8_t sum = 0;
    for (const std::uint8_t byte : flagAndPayload) sum ^= byte;
    return sum;
}

std::uint8_t* layBlock(std::uint8_t* out, std::uint8_t flag, std::span<const std::uint8_t> payload) {
    // The length leaves out its own two bytes: a 17-byte payload gives 19, and the block takes 21.
    out = layWord(out, static_cast<unsigned>(payload.size() + 2));
    std::uint8_t* const flagAt = out;
    *out++ = flag;
    out = std::copy(payload.begin(), payload.end(), out);
    *out = checksum({flagAt, payload.size() + 1});
    return out + 1;
}

std::uint8_t* layHeaderBlock(std::uint8_t* out, const TapeHeader& header) {
    return layBlock(out, HeaderFlag, headerPayload(header));
}

void appendBlock(std::vector<std::uint8_t>& tape, std::uint8_t flag, std::span<const std::uint8_t> payload) {
    const std::size_t at = tape.size();
    // Growing may move the buffer, so the position is kept as an index, and `payload` must not
    // point into `tape`.
    tape.resize(at + payload.size() + Overhead);
    layBlock(tape.data() + at, flag, payload);
}

void appendHeaderBlock(std::vector<std::uint8_t>& tape, const TapeHeader& header) {
    appendBlock(tape, HeaderFlag, headerPayload(header));
}

}  // namespace tapeblock
