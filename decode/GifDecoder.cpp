#include "decode/GifDecoder.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "decode/GifReader.h"

namespace decode {

namespace {

bool tooManyPixels(std::uint64_t pixels, const DecodeRequest& request) {
    return request.maxPixels != 0 && pixels > request.maxPixels;
}

bool coversScreen(const GifArea& a, int width, int height) { return a.left == 0 && a.top == 0 && a.width == width && a.height == height; }

// Hands the image's rows on as screen rows, transparent around the image:
// as the image's own indices where the screen around it needs no colour of
// its own or an index is free to show nothing, else as RGBA.
class ScreenRows : public GifRows {
public:
    ScreenRows(const GifImage& image, int width, int height, RowSink& sink)
        : image_(image), height_(height), sink_(sink),
          indexed_(coversScreen(image.area, width, height) || image.clearIndex >= 0),
          clear_(std::size_t(width) * (indexed_ ? 1 : 4), indexed_ ? std::uint8_t(std::max(image.clearIndex, 0)) : std::uint8_t{0}),
          row_(clear_) {}

    void row(int y, const std::uint8_t* indices) override {
        emptyRowsUpTo(y);
        const GifArea& a = image_.area;
        if (indexed_ && a.left == 0 && std::size_t(a.width) == row_.size()) {
            handOn(indices);  // the image's row is the whole screen row: no copy
            return;
        }
        if (indexed_) {
            std::copy_n(indices, a.width, row_.data() + a.left);
        } else {
            std::uint8_t* out = row_.data() + std::size_t(a.left) * 4;
            for (int x = 0; x < a.width; ++x, out += 4) {
                const std::uint32_t c = image_.colors[indices[x]];
                out[0] = std::uint8_t(c >> 16), out[1] = std::uint8_t(c >> 8), out[2] = std::uint8_t(c), out[3] = std::uint8_t(c >> 24);
            }
        }
        handOn(row_.data());
    }
    void finish() { emptyRowsUpTo(height_); }

private:
    void emptyRowsUpTo(int y) {
        while (next_ < y) handOn(clear_.data());
    }
    void handOn(const std::uint8_t* row) {
        if (indexed_) {
            sink_.row(next_++, {row, SamplesIndexed8, image_.colors.data(), 256});
        } else {
            sink_.row(next_++, {row, SamplesRgba8});
        }
    }

    const GifImage& image_;
    int height_;
    RowSink& sink_;
    bool indexed_;
    std::vector<std::uint8_t> clear_;  // a screen row showing nothing
    std::vector<std::uint8_t> row_;    // a screen row with the image's row in it
    int next_ = 0;                     // the next screen row to hand on
};

std::optional<DecodeFailure> decodeFirstImage(GifReader& reader, const DecodeRequest& request, RowSink& sink) {
    if (auto failure = reader.failure()) return failure;
    const auto screenPixels = [&] { return std::uint64_t(std::max(reader.screenWidth(), 0)) * std::uint64_t(std::max(reader.screenHeight(), 0)); };
    if (tooManyPixels(screenPixels(), request)) return DecodeTooLarge;
    GifImage image;
    bool found = false;
    if (auto failure = reader.nextImage(image, found)) return failure;
    if (!found) return DecodeDamaged;  // the trailer before any image
    if (tooManyPixels(screenPixels(), request) || tooManyPixels(image.storedPixels, request)) return DecodeTooLarge;
    if (request.maxLibraryBytes != 0 && image.gatherBytes() > request.maxLibraryBytes) return DecodeTooLarge;
    ScreenRows rows(image, reader.screenWidth(), reader.screenHeight(), sink);
    sink.begin({reader.screenWidth(), reader.screenHeight(), 1, {}});
    if (auto failure = reader.readRows(rows)) return failure;
    rows.finish();
    return std::nullopt;
}

}  // namespace

std::optional<DecodeFailure> decodeGif(std::FILE* file, const DecodeRequest& request, RowSink& sink) {
    if (std::fseek(file, 0, SEEK_SET) != 0) return DecodeCannotRead;
    try {
        GifReader reader(file);
        return decodeFirstImage(reader, request, sink);
    } catch (const std::bad_alloc&) {
        return DecodeTooLarge;
    }
}

}  // namespace decode
