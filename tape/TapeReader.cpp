#include "tape/TapeReader.h"

#include <algorithm>
#include <optional>


namespace {

// The attributes in a CODE block's data: all of it, or the area after a
// screen's bitmap.
std::optional<CellBytes> attributesOfCode(std::span<const std::uint8_t> data) {
    CellBytes attributes;
    if (data.size() == zx::CellCount) {
        std::copy(data.begin(), data.end(), attributes.begin());
        return attributes;
    }
    if (data.size() == zx::ScreenSize) {
        std::copy_n(data.begin() + zx::AttributeStart, zx::CellCount, attributes.begin());
        return attributes;
    }
    return std::nullopt;
}

}  // namespace

// Walks the blocks; a CODE header's data is the next block.
TapeAttributes attributesOfBlocks(std::span<const ReadBlock> blocks) {
    std::optional<CellBytes> found;
    constexpr std::size_t NoCodeHeader = SIZE_MAX;
    std::size_t codeLength = NoCodeHeader;  // of the CODE header just read, waiting for its data
    for (const ReadBlock& block : blocks) {
        const std::span<const std::uint8_t> bytes(block.bytes);
        if (bytes.size() < tapeblock::Overhead) return {TapeTruncated};
        if (block.rom && tapeblock::checksum(bytes) != 0) return {TapeBadChecksum};
        const auto payload = bytes.subspan(1, bytes.size() - tapeblock::Overhead);
        if (bytes[0] == tapeblock::HeaderFlag && payload.size() == tapeblock::HeaderPayload) {
            codeLength = payload[tapeblock::TypeAt] == tapeblock::HeaderTypeCode ? tapeblock::word(payload, tapeblock::LengthAt)
                                                                                 : NoCodeHeader;
            continue;
        }
        if (bytes[0] == tapeblock::DataFlag && codeLength == payload.size() && !found) found = attributesOfCode(payload);
        codeLength = NoCodeHeader;
    }
    if (!found) return {TapeNoPicture};
    return {TapeFound, *found};
}
