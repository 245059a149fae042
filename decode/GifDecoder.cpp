#include "decode/GifDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace decode {

namespace {

constexpr int NoTransparentIndex = -1;  // what DGifExtensionToGCB leaves when the frame has none

struct GifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

int readFromFile(GifFileType* gif, GifByteType* bytes, int count) {
    return static_cast<int>(std::fread(bytes, 1, static_cast<std::size_t>(count), static_cast<std::FILE*>(gif->UserData)));
}

bool tooManyPixels(std::uint64_t width, std::uint64_t height, const DecodeRequest& request) {
    return request.maxPixels != 0 && width * height > request.maxPixels;
}

// What comes before the first frame: the transparent index of its graphic
// control extension, the other extensions skipped.
struct FrameStart {
    std::optional<DecodeFailure> failure;
    int transparentIndex = NoTransparentIndex;
};

std::optional<DecodeFailure> skipSubBlocks(GifFileType* gif, GifByteType* block) {
    while (block != nullptr)
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return DecodeDamaged;
    return std::nullopt;
}

FrameStart findFirstFrame(GifFileType* gif) {
    FrameStart start;
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR) return {DecodeDamaged};
        if (record == IMAGE_DESC_RECORD_TYPE) return start;
        if (record != EXTENSION_RECORD_TYPE) return {DecodeDamaged};  // the trailer before any frame
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return {DecodeDamaged};
        if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
            GraphicsControlBlock control;
            if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_ERROR) return {DecodeDamaged};
            start.transparentIndex = control.TransparentColor;
        }
        if (auto failure = skipSubBlocks(gif, block)) return {failure};
    }
}

// The frame's colours, each index as straight RGBA bytes and as the
// 0xAARRGGBB entry of an indexed row. The transparent index and the indices
// past the colour map are transparent black.
struct Colors {
    std::array<std::array<std::uint8_t, 4>, 256> rgba{};
    std::array<std::uint32_t, 256> argb{};
    int clearIndex = -1;  // an index that shows nothing, -1 when every index is a colour
};

Colors colorsOf(const ColorMapObject& map, int transparentIndex) {
    Colors colors;
    const int count = std::min(map.ColorCount, 256);
    for (int i = 0; i < count; ++i) {
        const GifColorType c = map.Colors[i];
        colors.rgba[std::size_t(i)] = {c.Red, c.Green, c.Blue, 0xFF};
        colors.argb[std::size_t(i)] = 0xFF000000u | std::uint32_t{c.Red} << 16 | std::uint32_t{c.Green} << 8 | c.Blue;
    }
    if (transparentIndex >= 0 && transparentIndex < 256) {
        colors.rgba[std::size_t(transparentIndex)] = {};
        colors.argb[std::size_t(transparentIndex)] = 0;
        colors.clearIndex = transparentIndex;
    } else if (count < 256) {
        colors.clearIndex = 255;
    }
    return colors;
}

// The frame's place on the screen: the screen grown to hold it.
struct Placement {
    int screenWidth = 0, screenHeight = 0;
    int left = 0, top = 0, width = 0, height = 0;
};

Placement placement(const GifFileType& gif) {
    const GifImageDesc& frame = gif.Image;
    return {std::max(gif.SWidth, frame.Left + frame.Width), std::max(gif.SHeight, frame.Top + frame.Height),
            frame.Left, frame.Top, frame.Width, frame.Height};
}

bool coversScreen(const Placement& p) { return p.width == p.screenWidth && p.height == p.screenHeight; }

// Hands frame rows on as screen rows, transparent around the frame: as the
// frame's own indices where the screen around it needs no colour of its own
// or an index is free to show nothing, else as RGBA.
class ScreenRows {
public:
    ScreenRows(const Placement& place, const Colors& colors, RowSink& sink)
        : place_(place), colors_(colors), sink_(sink), indexed_(coversScreen(place) || colors.clearIndex >= 0),
          clear_(static_cast<std::size_t>(place.screenWidth) * (indexed_ ? 1 : 4),
                 indexed_ ? static_cast<std::uint8_t>(std::max(colors.clearIndex, 0)) : std::uint8_t{0}),
          row_(clear_) {}

    void frameRow(const GifPixelType* indices) {
        emptyRowsUpTo(place_.top + frameRow_++);
        if (indexed_) {
            std::copy_n(indices, place_.width, row_.data() + place_.left);
        } else {
            std::uint8_t* out = row_.data() + static_cast<std::size_t>(place_.left) * 4;
            for (int x = 0; x < place_.width; ++x, out += 4) std::copy_n(colors_.rgba[indices[x]].data(), 4, out);
        }
        handOn(row_.data());
    }
    void finish() { emptyRowsUpTo(place_.screenHeight); }

private:
    void emptyRowsUpTo(int y) {
        while (next_ < y) handOn(clear_.data());
    }
    void handOn(const std::uint8_t* row) {
        if (indexed_) {
            sink_.row(next_++, {row, SamplesIndexed8, colors_.argb.data(), 256});
        } else {
            sink_.row(next_++, {row, SamplesRgba8});
        }
    }

    const Placement& place_;
    const Colors& colors_;
    RowSink& sink_;
    bool indexed_;
    std::vector<std::uint8_t> clear_;  // a screen row showing nothing
    std::vector<std::uint8_t> row_;    // a screen row with the frame's row in it
    int next_ = 0;                     // the next screen row to hand on
    int frameRow_ = 0;
};

// An interlaced frame stores rows 0, 8, 16, ..., then 4, 12, ..., then
// 2, 6, ..., then the odd rows.
struct Pass {
    int first, step;
};
constexpr Pass InterlacePasses[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

std::optional<DecodeFailure> readFrame(GifFileType* gif, ScreenRows& rows, const Placement& place) {
    const std::size_t width = static_cast<std::size_t>(place.width);
    if (!gif->Image.Interlace) {
        std::vector<GifPixelType> line(width);
        for (int y = 0; y < place.height; ++y) {
            if (DGifGetLine(gif, line.data(), place.width) == GIF_ERROR) return DecodeDamaged;
            rows.frameRow(line.data());
        }
        return std::nullopt;
    }
    // Left unfilled: memory is touched only as rows arrive, and every row is
    // written by exactly one pass before any is handed on.
    const std::unique_ptr<GifPixelType[]> frame(new GifPixelType[width * static_cast<std::size_t>(place.height)]);
    for (const Pass& pass : InterlacePasses)
        for (int y = pass.first; y < place.height; y += pass.step)
            if (DGifGetLine(gif, frame.get() + static_cast<std::size_t>(y) * width, place.width) == GIF_ERROR)
                return DecodeDamaged;
    for (int y = 0; y < place.height; ++y) rows.frameRow(frame.get() + static_cast<std::size_t>(y) * width);
    return std::nullopt;
}

std::optional<DecodeFailure> decodeOpen(GifFileType* gif, const DecodeRequest& request, RowSink& sink) {
    if (tooManyPixels(static_cast<std::uint64_t>(gif->SWidth), static_cast<std::uint64_t>(gif->SHeight), request))
        return DecodeTooLarge;
    const FrameStart start = findFirstFrame(gif);
    if (start.failure) return start.failure;
    if (DGifGetImageDesc(gif) == GIF_ERROR) return DecodeDamaged;
    const Placement place = placement(*gif);
    if (place.width <= 0 || place.height <= 0) return DecodeDamaged;
    if (tooManyPixels(static_cast<std::uint64_t>(place.screenWidth), static_cast<std::uint64_t>(place.screenHeight), request))
        return DecodeTooLarge;
    // An interlaced frame is gathered whole, a byte a pixel.
    const std::uint64_t frameBytes = std::uint64_t(place.width) * std::uint64_t(place.height);
    if (gif->Image.Interlace && request.maxLibraryBytes != 0 && frameBytes > request.maxLibraryBytes) return DecodeTooLarge;
    const ColorMapObject* map = gif->Image.ColorMap != nullptr ? gif->Image.ColorMap : gif->SColorMap;
    if (map == nullptr) return DecodeDamaged;  // no colours to show
    const Colors colors = colorsOf(*map, start.transparentIndex);
    ScreenRows rows(place, colors, sink);
    sink.begin({place.screenWidth, place.screenHeight, 1, {}});
    if (auto failure = readFrame(gif, rows, place)) return failure;
    rows.finish();
    return std::nullopt;
}

}  // namespace

std::optional<DecodeFailure> decodeGif(std::FILE* file, const DecodeRequest& request, RowSink& sink) {
    if (std::fseek(file, 0, SEEK_SET) != 0) return DecodeCannotRead;
    int error = 0;
    const GifHandle gif(DGifOpen(file, readFromFile, &error));
    if (!gif) return error == D_GIF_ERR_NOT_GIF_FILE ? DecodeNotPicture : DecodeDamaged;
    try {
        return decodeOpen(gif.get(), request, sink);
    } catch (const std::bad_alloc&) {
        return DecodeTooLarge;
    }
}

}  // namespace decode
