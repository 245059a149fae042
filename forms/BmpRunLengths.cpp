#include "forms/BmpRunLengths.h"

#include <algorithm>
#include <array>
#include <vector>

namespace decode {

namespace {

// The codes of the stream, two bytes each:
//   n c          n > 0: n pixels of index c (RLE4: c's high and low nibbles in turn)
//   00 00        end of line: the rest of the row is left; the next row starts at its left
//   00 01        end of bitmap: the rest of the picture is left
//   00 02 dx dy  delta: dx pixels right and dy rows on (up the picture)
//   00 n ...     n >= 3, absolute: n indices as they are (RLE8 n bytes, RLE4 (n + 1) / 2
//                bytes high nibble first), padded to an even number of bytes
constexpr std::uint8_t EscapeCode = 0;
constexpr std::uint8_t EndOfLine = 0;
constexpr std::uint8_t EndOfBitmap = 1;
constexpr std::uint8_t Delta = 2;

constexpr std::size_t RgbaBytes = 4;

// The file's bytes one at a time, a block read at once.
class ByteStream {
public:
    explicit ByteStream(std::FILE* file) : file_(file) {}
    [[nodiscard]] bool next(std::uint8_t& byte) {
        if (at_ == count_) {
            count_ = std::fread(block_.data(), 1, block_.size(), file_);
            at_ = 0;
            if (count_ == 0) return false;
        }
        byte = block_[at_++];
        return true;
    }

private:
    std::FILE* file_;
    std::array<std::uint8_t, 4096> block_{};
    std::size_t at_ = 0, count_ = 0;
};

// One walk of the stream. Without a sink it only checks; with one it
// fills each row and hands it on as the walk leaves it.
class RunLengthWalk {
public:
    RunLengthWalk(std::FILE* file, const RunLengthLayout& layout, RowSink* sink)
        : in_(file), layout_(layout), sink_(sink),
          padded_(static_cast<int>((std::int64_t{layout.width} * layout.bits + 31) / 32 * 32 / layout.bits)),
          row_(sink ? std::size_t(layout.width) * RgbaBytes : 0, 0) {
        for (std::size_t i = 0; sink && i < rgba_.size(); ++i) {
            const std::uint32_t c = layout.colors[i];
            rgba_[i] = {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c),
                        static_cast<std::uint8_t>(c >> 24)};
        }
    }

    // True when the stream is whole and tells no lie.
    [[nodiscard]] bool walk() {
        for (;;) {
            std::uint8_t count = 0, value = 0;
            if (!in_.next(count) || !in_.next(value)) return y_ == layout_.height;  // ended: whole only after every row
            if (count != EscapeCode) {
                if (!fits(count)) return false;
                run(count, value);
            } else if (value == EndOfLine) {
                if (y_ >= layout_.height) return false;
                endRow();
            } else if (value == EndOfBitmap) {
                while (y_ < layout_.height) endRow();
                return true;
            } else if (value == Delta) {
                if (!move()) return false;
            } else if (!absolute(value)) {
                return false;
            }
        }
    }

private:
    // count more pixels stand within the padded row of a row of the picture.
    bool fits(int count) const { return y_ < layout_.height && x_ + count <= padded_; }

    // An encoded run: one index, or (RLE4) the two of value in turn.
    void run(int count, std::uint8_t value) {
        const int shown = std::min(count, layout_.width - x_);  // the rest falls in the padding
        if (sink_ && shown > 0) {
            const std::uint8_t first = layout_.bits == 8 ? value : value >> 4;
            const std::uint8_t second = layout_.bits == 8 ? value : value & 0x0F;
            std::uint8_t* p = row_.data() + std::size_t(x_) * RgbaBytes;
            for (int i = 0; i < shown; ++i, p += RgbaBytes) std::copy_n(rgba_[i % 2 ? second : first].data(), RgbaBytes, p);
        }
        x_ += count;
    }

    void put(unsigned index) {
        if (sink_ && x_ < layout_.width) std::copy_n(rgba_[index].data(), RgbaBytes, row_.data() + std::size_t(x_) * RgbaBytes);
        ++x_;
    }

    void endRow() {
        if (sink_) {
            sink_->row(y_, {row_.data(), SamplesRgba8});
            std::fill(row_.begin(), row_.end(), std::uint8_t{0});  // transparent until set
        }
        ++y_;
        x_ = 0;
    }

    bool move() {
        std::uint8_t dx = 0, dy = 0;
        if (!in_.next(dx) || !in_.next(dy)) return false;
        const int x = x_ + dx;
        if (x > padded_ || y_ + dy > layout_.height || (dy == 0 && y_ >= layout_.height)) return false;
        for (int k = 0; k < dy; ++k) endRow();
        x_ = x;
        return true;
    }

    bool absolute(int count) {
        if (!fits(count)) return false;
        const int bytes = layout_.bits == 8 ? count : (count + 1) / 2;
        for (int k = 0; k < bytes; ++k) {
            std::uint8_t b = 0;
            if (!in_.next(b)) return false;
            if (layout_.bits == 8) {
                put(b);
            } else {
                put(b >> 4);
                if (2 * k + 1 < count) put(b & 0x0F);
            }
        }
        std::uint8_t pad = 0;
        return bytes % 2 == 0 || in_.next(pad);
    }

    ByteStream in_;
    const RunLengthLayout& layout_;
    RowSink* sink_;
    int padded_;  // pixels of the row with its padding to 4 bytes
    std::vector<std::uint8_t> row_;
    std::array<std::array<std::uint8_t, RgbaBytes>, 256> rgba_{};  // the palette as straight RGBA
    int x_ = 0, y_ = 0;
};

}  // namespace

std::optional<DecodeFailure> readRunLengths(std::FILE* file, const RunLengthLayout& layout, const PictureShape& shape,
                                            RowSink& sink) {
    const long start = std::ftell(file);
    if (start < 0) return DecodeCannotRead;
    if (!RunLengthWalk(file, layout, nullptr).walk()) return DecodeDamaged;
    if (std::fseek(file, start, SEEK_SET) != 0) return DecodeCannotRead;
    sink.begin(shape);
    if (!RunLengthWalk(file, layout, &sink).walk()) return DecodeDamaged;  // the file changed under us
    return std::nullopt;
}

}  // namespace decode
