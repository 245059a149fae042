/*
 * Converts between tape blocks and the bytes of a .tap file. tapBytes and tapBlocks mirror each
 * other, and writeTapFile puts the bytes of the former into a file.
 */
#include "forms/Tap.h"

namespace {

constexpr std::size_t LengthBytes = 2;
constexpr std::size_t LongestBlock = 0xFFFF;

}  // namespace

std::vector<std::uint8_t> tapBytes(const tapeblock::Blocks& blocks) {
    std::vector<std::uint8_t> tape;
    for (const tapeblock::Block& block : blocks) {
        // 65535 still fits as FF FF, but 65536 would be stored as 00 00 and every later block
        // would be misread.
        if (block.size() > LongestBlock) return {};
        tape.push_back(static_cast<std::uint8_t>(block.size() & 0xFF));
        tape.push_back(static_cast<std::uint8_t>(block.size() >> 8));
        tape.insert(tape.end(), block.begin(), block.end());
    }
    return tape;
}

std::optional<tapeblock::Blocks> tapBlocks(std::span<const std::uint8_t> bytes) {
    tapeblock::Blocks blocks;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < LengthBytes) return std::nullopt;
        const std::size_t length = tapeblock::word(bytes, at);
        at += LengthBytes;
        // Subtracting cannot wrap, because at never passes the size. A length of 0 is accepted and
        // gives an empty block.
        if (bytes.size() - at < length) return std::nullopt;
        blocks.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    }
    return blocks;
}

WriteResult writeTapFile(const tapeblock::Blocks& blocks, const std::string& name, const TapeOptions&) {
    const std::vector<std::uint8_t> bytes = tapBytes(blocks);
    // A tape without blocks has no bytes either and gets the same result.
    if (bytes.empty()) return {WriteEncodingFailed};  // a block too long for its length field
    return writeFileSafely(name, bytes);
}
