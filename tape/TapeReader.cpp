#include "tape/TapeReader.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "tape/PictureTape.h"

namespace {

// The 17-byte header payload: type, 10-character name, data length,
// parameter 1, parameter 2, numbers 16-bit little-endian.
constexpr std::size_t HeaderPayloadSize = 17;
constexpr std::uint8_t HeaderFlag = 0x00;
constexpr std::uint8_t DataFlag = 0xFF;
constexpr std::uint8_t TypeCode = 3;
constexpr std::size_t TypeAt = 0;
constexpr std::size_t DataLengthAt = 11;

std::size_t word(std::span<const std::uint8_t> bytes, std::size_t at) { return bytes[at] | bytes[at + 1] << 8; }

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

TapeAttributes attributesOfTape(std::span<const std::uint8_t> bytes) {
    std::optional<CellBytes> found;
    constexpr std::size_t NoCodeHeader = SIZE_MAX;
    std::size_t codeLength = NoCodeHeader;  // of the CODE header just read, waiting for its data
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 2) return {TapeTruncated};
        const std::size_t length = word(bytes, at);
        at += 2;
        if (length < 2 || bytes.size() - at < length) return {TapeTruncated};
        const auto block = bytes.subspan(at, length);  // flag, payload, check byte
        at += length;
        if (tapeChecksum(block.data(), length - 1) != block[length - 1]) return {TapeBadChecksum};
        const auto payload = block.subspan(1, length - 2);
        if (block[0] == HeaderFlag && payload.size() == HeaderPayloadSize) {
            codeLength = payload[TypeAt] == TypeCode ? word(payload, DataLengthAt) : NoCodeHeader;
            continue;
        }
        if (block[0] == DataFlag && codeLength == payload.size() && !found) found = attributesOfCode(payload);
        codeLength = NoCodeHeader;
    }
    if (!found) return {TapeNoPicture};
    return {TapeFound, *found};
}
