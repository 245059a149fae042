#include "tape/TapeReader.h"

#include <libspectrum.h>

#include <algorithm>
#include <optional>

#include "tape/Libspectrum.h"
#include "tape/TapeBlock.h"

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

bool carriesBytes(libspectrum_tape_type type) {
    return type == LIBSPECTRUM_TAPE_BLOCK_ROM || type == LIBSPECTRUM_TAPE_BLOCK_TURBO || type == LIBSPECTRUM_TAPE_BLOCK_PURE_DATA;
}

// Walks the blocks that carry bytes (flag, payload, check byte); a CODE
// header's data is the next block.
TapeAttributes findAttributes(libspectrum_tape* tape) {
    std::optional<CellBytes> found;
    constexpr std::size_t NoCodeHeader = SIZE_MAX;
    std::size_t codeLength = NoCodeHeader;  // of the CODE header just read, waiting for its data
    libspectrum_tape_iterator it;
    for (auto* block = libspectrum_tape_iterator_init(&it, tape); block; block = libspectrum_tape_iterator_next(&it)) {
        const libspectrum_tape_type type = libspectrum_tape_block_type(block);
        if (!carriesBytes(type)) continue;
        const std::span<const std::uint8_t> bytes(libspectrum_tape_block_data(block), libspectrum_tape_block_data_length(block));
        if (bytes.size() < tapeblock::Overhead) return {TapeTruncated};
        // Other loaders' turbo blocks need not end in an XOR; the ROM's do.
        if (type == LIBSPECTRUM_TAPE_BLOCK_ROM && tapeblock::checksum(bytes) != 0) return {TapeBadChecksum};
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

}  // namespace

TapeAttributes attributesOfTape(std::span<const std::uint8_t> bytes, TapeForm form) {
    if (bytes.empty()) return {form == TapeFormTap ? TapeNoPicture : TapeTruncated};  // a .tzx has at least its signature
    const tapefile::TapeHandle tape = tapefile::emptyTape();
    const std::vector<std::uint8_t> padded = tapefile::paddedCopy(bytes);
    if (!tape || tapefile::looksCompressed(padded, bytes.size()) ||
        libspectrum_tape_read(tape.get(), padded.data(), bytes.size(), form == TapeFormTzx ? LIBSPECTRUM_ID_TAPE_TZX : LIBSPECTRUM_ID_TAPE_TAP,
                                       nullptr) != LIBSPECTRUM_ERROR_NONE)
        return {TapeTruncated};
    return findAttributes(tape.get());
}
