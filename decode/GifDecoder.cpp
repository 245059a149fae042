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

// Every GIF colour index mapped to straight RGBA bytes; indices past the
// colour map read as transparent black.
using ColorTable = std::array<std::array<std::uint8_t, 4>, 256>;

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

ColorTable colorTable(const ColorMapObject& map, int transparentIndex) {
    ColorTable table{};
    const int count = std::min(map.ColorCount, 256);
    for (int i = 0; i < count; ++i) {
        const GifColorType c = map.Colors[i];
        table[static_cast<std::size_t>(i)] = {c.Red, c.Green, c.Blue, 0xFF};
    }
    if (transparentIndex >= 0 && transparentIndex < 256) table[static_cast<std::size_t>(transparentIndex)] = {};
    return table;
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

// Hands frame rows on as screen rows: transparent around the frame.
class ScreenRows {
public:
    ScreenRows(const Placement& place, const ColorTable& colors, RowSink& sink)
        : place_(place), colors_(colors), sink_(sink), rgba_(static_cast<std::size_t>(place.screenWidth) * 4, 0) {}

    void emptyRowsUpTo(int y) {
        std::fill(rgba_.begin(), rgba_.end(), std::uint8_t{0});
        for (; next_ < y; ++next_) sink_.row(next_, {rgba_.data(), SamplesRgba8});
    }
    void frameRow(const GifPixelType* indices) {
        emptyRowsUpTo(place_.top + row_);
        std::uint8_t* out = rgba_.data() + static_cast<std::size_t>(place_.left) * 4;
        for (int x = 0; x < place_.width; ++x, out += 4)
            std::copy_n(colors_[indices[x]].data(), 4, out);
        sink_.row(next_++, {rgba_.data(), SamplesRgba8});
        ++row_;
    }
    void finish() { emptyRowsUpTo(place_.screenHeight); }

private:
    const Placement& place_;
    const ColorTable& colors_;
    RowSink& sink_;
    std::vector<std::uint8_t> rgba_;
    int next_ = 0;  // the next screen row to hand on
    int row_ = 0;   // the next frame row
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
    const ColorMapObject* map = gif->Image.ColorMap != nullptr ? gif->Image.ColorMap : gif->SColorMap;
    if (map == nullptr) return DecodeDamaged;  // no colours to show
    const ColorTable colors = colorTable(*map, start.transparentIndex);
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
