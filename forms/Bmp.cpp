#include "forms/Bmp.h"

#include <algorithm>
#include <array>
#include <bit>
#include <new>
#include <vector>

#include "forms/BmpRunLengths.h"

namespace decode {

namespace {

// The file header, 14 bytes, little-endian:
//   0  'B' 'M'
//   2  u32 size of the file (not trusted: the real size is checked)
//   6  u16 u16 reserved
//   10 u32 offset of the pixels from the start of the file
constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t PixelOffsetAt = 10;
constexpr std::uint64_t ReadBytes = 64 * 1024;  // rows read at once (at least one)

// The information header that follows, by its own first u32, its size.
// Core (12): u16 width, u16 height, u16 planes, u16 bits a pixel.
// Info (40 and the longer ones that extend it):
//   4  i32 width   8  i32 height (negative: top row first)
//   12 u16 planes (1)   14 u16 bits a pixel
//   16 u32 compression   20 u32 size of the pixels (may be 0)
//   24 i32 i32 pixels a metre   32 u32 colours used (0: all)   36 u32 important
//   40 u32 red mask  44 green mask  48 blue mask  (in the header from 52 on)
//   52 u32 alpha mask (from 56 on)
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::array<std::uint32_t, 6> KnownHeaderSizes = {12, 40, 52, 56, 108, 124};
constexpr std::size_t LongestHeader = 124;

enum Compression : std::uint32_t {
    CompressionNone = 0,
    CompressionRle8 = 1,  // 8 bits a pixel, run lengths (BmpRunLengths)
    CompressionRle4 = 2,  // 4 bits a pixel, the same
    CompressionBitFields = 3,
    CompressionAlphaBitFields = 6,
};

std::uint32_t u16(const std::uint8_t* p) { return p[0] | unsigned(p[1]) << 8; }
std::uint32_t u32(const std::uint8_t* p) { return p[0] | unsigned(p[1]) << 8 | unsigned(p[2]) << 16 | unsigned(p[3]) << 24; }
std::int32_t i32(const std::uint8_t* p) { return static_cast<std::int32_t>(u32(p)); }

struct Masks {
    std::uint32_t red = 0, green = 0, blue = 0, alpha = 0;
};

struct BmpHeader {
    std::int64_t width = 0, height = 0;  // height negative: top-down
    int bits = 0;
    std::uint32_t compression = CompressionNone;
    std::uint32_t colorsUsed = 0;
    std::size_t paletteEntryBytes = 4;
    std::size_t paletteAt = 0;  // offset of the palette (or masks after a 40-byte header)
    Masks masks;
    bool hasMasks = false;
};

bool readExactly(std::FILE* file, void* into, std::size_t count) { return std::fread(into, 1, count, file) == count; }

std::optional<std::uint64_t> fileSize(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return std::nullopt;
    const long size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(size);
}

// One field of a pixel's bits, scaled to 0..255.
std::uint8_t field(std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const std::uint32_t value = (pixel & mask) >> shift;
    const std::uint32_t most = mask >> shift;
    return static_cast<std::uint8_t>((value * 255 + most / 2) / most);
}

bool masksValid(const Masks& m) {
    for (std::uint32_t mask : {m.red, m.green, m.blue, m.alpha}) {
        if (mask == 0) continue;
        const std::uint32_t shifted = mask >> std::countr_zero(mask);
        if ((shifted & (shifted + 1)) != 0) return false;  // not one run of bits
    }
    return m.red || m.green || m.blue;
}

std::optional<BmpHeader> parseHeader(const std::uint8_t* info, std::uint32_t size) {
    BmpHeader h;
    if (size == CoreHeaderSize) {
        h.width = u16(info + 4);
        h.height = u16(info + 6);
        if (u16(info + 8) != 1) return std::nullopt;
        h.bits = static_cast<int>(u16(info + 10));
        h.paletteEntryBytes = 3;
    } else {
        h.width = i32(info + 4);
        h.height = i32(info + 8);
        if (u16(info + 12) != 1) return std::nullopt;
        h.bits = static_cast<int>(u16(info + 14));
        h.compression = u32(info + 16);
        h.colorsUsed = u32(info + 32);
        if (size >= 52) {
            h.masks = {u32(info + 40), u32(info + 44), u32(info + 48), size >= 56 ? u32(info + 56 - 4) : 0};
            h.hasMasks = true;
        }
    }
    h.paletteAt = FileHeaderSize + size;
    if (h.width <= 0 || h.height == 0 || h.height == INT32_MIN) return std::nullopt;
    return h;
}

}  // namespace

namespace {

struct BmpReader {
    std::FILE* file;
    const DecodeRequest& request;
    RowSink& sink;
    BmpHeader h;
    std::uint64_t size = 0;
    std::uint32_t pixelsAt = 0;
    std::array<std::uint32_t, 256> colors{};
    int colorCount = 0;

    std::optional<DecodeFailure> read() {
        std::array<std::uint8_t, FileHeaderSize + LongestHeader> head{};
        const auto total = fileSize(file);
        if (!total) return DecodeCannotRead;
        size = *total;
        if (!readExactly(file, head.data(), FileHeaderSize + 4) || head[0] != 'B' || head[1] != 'M') return DecodeDamaged;
        pixelsAt = u32(head.data() + PixelOffsetAt);
        const std::uint32_t infoSize = u32(head.data() + FileHeaderSize);
        bool known = false;
        for (std::uint32_t s : KnownHeaderSizes) known |= s == infoSize;
        if (!known || !readExactly(file, head.data() + FileHeaderSize + 4, infoSize - 4)) return DecodeDamaged;
        const auto header = parseHeader(head.data() + FileHeaderSize, infoSize);
        if (!header) return DecodeDamaged;
        h = *header;
        if (auto failure = readTables(infoSize)) return failure;
        return readRows();
    }

    // The masks after a 40-byte header, then the palette; both must end
    // where the pixels start or before.
    std::optional<DecodeFailure> readTables(std::uint32_t infoSize) {
        std::size_t at = h.paletteAt;
        const bool bitFields = h.compression == CompressionBitFields || h.compression == CompressionAlphaBitFields;
        if (h.compression != CompressionNone && !bitFields && !runLengths()) return DecodeDamaged;  // JPEG or PNG inside
        if (bitFields && h.bits != 16 && h.bits != 32) return DecodeDamaged;
        // Run lengths of the depth they are for, rows bottom-up as the only order they come in.
        if (h.compression == CompressionRle8 && h.bits != 8) return DecodeDamaged;
        if (h.compression == CompressionRle4 && h.bits != 4) return DecodeDamaged;
        if (runLengths() && h.height < 0) return DecodeDamaged;
        if (bitFields && infoSize == InfoHeaderSize) {
            const std::size_t count = h.compression == CompressionAlphaBitFields ? 16 : 12;
            std::array<std::uint8_t, 16> m{};
            if (!readExactly(file, m.data(), count)) return DecodeDamaged;
            h.masks = {u32(m.data()), u32(m.data() + 4), u32(m.data() + 8), count == 16 ? u32(m.data() + 12) : 0};
            h.hasMasks = true;
            at += count;
        }
        // Without bit fields the masks a longer header carries do not apply.
        if (!bitFields) h.masks = {};
        if (h.bits == 16 && !bitFields) h.masks = {0x7C00, 0x03E0, 0x001F, 0};
        if (h.bits == 32 && !bitFields) h.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
        if (h.bits == 16 || h.bits == 32) {
            if (!masksValid(h.masks)) return DecodeDamaged;
        } else if (h.bits == 1 || h.bits == 4 || h.bits == 8) {
            const std::uint32_t most = 1u << h.bits;
            const std::uint32_t count = h.colorsUsed == 0 ? most : h.colorsUsed;
            if (count > most) return DecodeDamaged;
            const std::size_t bytes = count * h.paletteEntryBytes;
            if (at + bytes > pixelsAt) return DecodeDamaged;
            if (std::fseek(file, static_cast<long>(at), SEEK_SET) != 0) return DecodeDamaged;
            std::array<std::uint8_t, 256 * 4> table{};
            if (!readExactly(file, table.data(), bytes)) return DecodeDamaged;
            for (std::uint32_t i = 0; i < count; ++i) {
                const std::uint8_t* e = table.data() + i * h.paletteEntryBytes;  // B G R (x)
                colors[i] = 0xFF000000u | std::uint32_t(e[2]) << 16 | std::uint32_t(e[1]) << 8 | e[0];
            }
            colorCount = static_cast<int>(count);
            at += bytes;
        } else if (h.bits != 24) {
            return DecodeDamaged;
        }
        if (pixelsAt < at) return DecodeDamaged;
        return std::nullopt;
    }

    bool runLengths() const { return h.compression == CompressionRle8 || h.compression == CompressionRle4; }

    std::optional<DecodeFailure> readRows() {
        const std::uint64_t width = static_cast<std::uint64_t>(h.width);
        const std::uint64_t height = static_cast<std::uint64_t>(h.height < 0 ? -h.height : h.height);
        if (request.maxPixels && width * height > request.maxPixels) return DecodeTooLarge;
        const std::uint64_t stride = (width * static_cast<std::uint64_t>(h.bits) + 31) / 32 * 4;
        if (request.maxLibraryBytes && stride + width * 4 > request.maxLibraryBytes) return DecodeTooLarge;
        if (pixelsAt > size) return DecodeDamaged;
        if (std::fseek(file, static_cast<long>(pixelsAt), SEEK_SET) != 0) return DecodeDamaged;
        if (runLengths()) {
            const RunLengthLayout layout{static_cast<int>(width), static_cast<int>(height), h.bits, colors.data()};
            return readRunLengths(file, layout, {layout.width, layout.height, 4, {}}, sink);
        }
        if (stride * height > size - pixelsAt) return DecodeDamaged;  // a row missing
        const bool indexed = h.bits <= 8;
        const bool alpha = h.masks.alpha != 0;
        // Whole rows read a batch of about ReadBytes at once: a picture's
        // worth of small reads costs as much again as copying its bytes.
        const std::uint64_t batch = std::clamp<std::uint64_t>(ReadBytes / stride, 1, height);
        std::vector<std::uint8_t> rows(stride * batch), out(h.bits == 24 ? 0 : width * (indexed ? 1 : alpha ? 4 : 3));
        const int w = static_cast<int>(width);
        sink.begin({w, static_cast<int>(height), h.height < 0 ? 1 : 4, {}});
        for (int y = 0; y < static_cast<int>(height); ++y) {
            const std::uint64_t inBatch = static_cast<std::uint64_t>(y) % batch;
            if (inBatch == 0) {
                const std::uint64_t count = std::min(batch, height - static_cast<std::uint64_t>(y));
                if (!readExactly(file, rows.data(), stride * count)) return DecodeDamaged;
            }
            const std::uint8_t* raw = rows.data() + inBatch * stride;
            if (indexed) {
                unpackIndices(raw, out.data(), w);
                sink.row(y, {out.data(), SamplesIndexed8, colors.data(), colorCount});
            } else if (h.bits == 24) {
                sink.row(y, {raw, SamplesBgr8});  // as stored
            } else {
                unpackChannels(raw, out.data(), w, alpha);
                sink.row(y, {out.data(), alpha ? SamplesRgba8 : SamplesRgb8});
            }
        }
        return std::nullopt;
    }

    // 1, 4 or 8 bits a pixel, the leftmost in the high bits.
    void unpackIndices(const std::uint8_t* raw, std::uint8_t* out, int width) const {
        const int perByte = 8 / h.bits;
        const int mask = (1 << h.bits) - 1;
        for (int x = 0; x < width; ++x) {
            const int shift = 8 - h.bits * (x % perByte + 1);
            out[x] = static_cast<std::uint8_t>((raw[x / perByte] >> shift) & mask);
        }
    }

    void unpackChannels(const std::uint8_t* raw, std::uint8_t* out, int width, bool alpha) const {
        const std::size_t n = alpha ? 4 : 3;
        for (int x = 0; x < width; ++x) {
            std::uint8_t* o = out + static_cast<std::size_t>(x) * n;
            const std::uint32_t pixel = h.bits == 16 ? u16(raw + x * 2) : u32(raw + x * 4);
            o[0] = field(pixel, h.masks.red);
            o[1] = field(pixel, h.masks.green);
            o[2] = field(pixel, h.masks.blue);
            if (alpha) o[3] = field(pixel, h.masks.alpha);
        }
    }
};

}  // namespace

std::optional<DecodeFailure> decodeBmp(std::FILE* file, const DecodeRequest& request, RowSink& sink) {
    try {
        BmpReader reader{file, request, sink, {}};
        return reader.read();
    } catch (const std::bad_alloc&) {
        return DecodeTooLarge;
    }
}

}  // namespace decode

namespace {

constexpr std::uint32_t HeaderSize = 14 + 40;
constexpr std::uint32_t RowSize = (RgbImage::Width * 3 + 3) / 4 * 4;  // padded to 4 bytes
constexpr std::uint32_t ImageSize = RowSize * RgbImage::Height;

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> encodeBmp(const RgbImage& image) {
    std::vector<std::uint8_t> out;
    out.reserve(HeaderSize + ImageSize);
    // file header
    out.push_back('B');
    out.push_back('M');
    put32(out, HeaderSize + ImageSize);  // file size
    put32(out, 0);                       // two reserved words
    put32(out, HeaderSize);              // offset of the pixel data
    // info header
    put32(out, 40);                      // its size
    put32(out, RgbImage::Width);
    put32(out, RgbImage::Height);        // positive: bottom row first
    put16(out, 1);                       // planes
    put16(out, 24);                      // bits per pixel
    put32(out, 0);                       // uncompressed
    put32(out, ImageSize);
    put32(out, 0);                       // horizontal resolution
    put32(out, 0);                       // vertical resolution
    put32(out, 0);                       // colours used
    put32(out, 0);                       // important colours
    out.resize(HeaderSize + ImageSize);  // padding bytes stay 0
    std::uint8_t* at = out.data() + HeaderSize;
    for (int y = RgbImage::Height - 1; y >= 0; --y, at += RowSize) {
        const Pixel* row = image.row(y);
        for (int x = 0; x < RgbImage::Width; ++x) {
            at[3 * x] = blueOf(row[x]);
            at[3 * x + 1] = greenOf(row[x]);
            at[3 * x + 2] = redOf(row[x]);
        }
    }
    return out;
}

WriteResult saveBmpFile(const SaveSource& source, const std::string& name) {
    return writeFileSafely(name, encodeBmp(source.renderImage));
}
