/*
 * Reads the 12-byte header first and sizes the vector only after the stated length passes its
 * checks, so no memory is taken for bytes the file lacks. The demuxer then works over that
 * vector's bytes.
 */
#include "decode/WebpFile.h"

#include <cstring>

#include "decode/PictureForm.h"

namespace decode {

namespace {

// The RIFF header every WebP file starts with:
//   0  4 bytes  "RIFF"
//   4  4 bytes  little-endian size of the rest of the file
//   8  4 bytes  "WEBP"
constexpr std::size_t RiffHeaderSize = 12;
constexpr std::size_t RiffSizeLeavesOut = 8;  // "RIFF" and the size itself

std::uint32_t littleEndian32(const std::uint8_t* b) {
    // Widened before shifting: as an int, a top byte of 0x80 or more would reach the sign bit.
    return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
}

// Leaves the position at the start, where the header read begins.
std::optional<long> fileSize(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return std::nullopt;
    const long size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) return std::nullopt;
    return size;
}

}  // namespace

std::optional<DecodeFailure> readWebpFile(std::FILE* file, std::uint64_t maxBytes, std::vector<std::uint8_t>& bytes) {
    const std::optional<long> size = fileSize(file);
    if (!size) return DecodeCannotRead;
    std::uint8_t header[RiffHeaderSize];
    if (std::fread(header, 1, RiffHeaderSize, file) != RiffHeaderSize) return std::ferror(file) ? DecodeCannotRead : DecodeNotPicture;
    if (pictureFormOf(header, RiffHeaderSize) != PictureWebp) return DecodeNotPicture;
    // Added in 64 bits, as 0xFFFFFFFF would wrap to 7 in 32; a field of 100 gives 108.
    const std::uint64_t stated = std::uint64_t{littleEndian32(header + 4)} + RiffSizeLeavesOut;
    // A field of 3 gives 11, and rest below would wrap.
    if (stated < RiffHeaderSize || stated > static_cast<std::uint64_t>(*size)) return DecodeDamaged;
    if (maxBytes != 0 && stated > maxBytes) return DecodeTooLarge;
    bytes.resize(static_cast<std::size_t>(stated));
    std::memcpy(bytes.data(), header, RiffHeaderSize);
    const std::size_t rest = bytes.size() - RiffHeaderSize;
    if (std::fread(bytes.data() + RiffHeaderSize, 1, rest, file) != rest) return DecodeCannotRead;
    return std::nullopt;
}

// Keeps pointers into data's bytes, so they must outlive the demuxer.
WebpDemux openWebpDemux(const WebPData& data) { return WebpDemux(WebPDemux(&data)); }

}  // namespace decode
