/*
 * Reads a GIF through giflib one record at a time and turns its first image into complete screen
 * rows for a sink. decodeGif rewinds the file and builds a GifReader. nextImage then stops just
 * after an image's descriptor, leaving the stored and clipped areas for readRows, which decodes
 * the pixels and passes the visible part to ScreenRows. ScreenRows adds the empty margins and
 * needs finish() after the last row. Failures travel as return values, and running out of memory
 * is reported as DecodeTooLarge.
 */
#include "forms/Gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

namespace decode {

namespace {

// giflib calls this for its input, with the FILE given to DGifOpen in UserData. A short count is
// how it learns of the end of the file or of a read error.
int readFromFile(GifFileType* gif, GifByteType* bytes, int count) {
    return static_cast<int>(std::fread(bytes, 1, static_cast<std::size_t>(count), static_cast<std::FILE*>(gif->UserData)));
}

// Browsers show a delay of 0 or 1 hundredth as 10.
int shownDelay(int delay) { return delay <= 1 ? 10 : delay; }

GifDisposal disposalOf(int mode) {
    switch (mode) {
    case DISPOSE_BACKGROUND: return GifDisposalBackground;
    case DISPOSE_PREVIOUS: return GifDisposalPrevious;
    default: return GifDisposalNone;
    }
}

GifArea clipped(const GifArea& a, int width, int height) {
    // The far edge is clamped between the clipped near edge and the screen's side, so a size is
    // never negative. On a screen 100 wide, an image at 90 of width 20 keeps 10 columns, and one
    // at 120 becomes left 100, width 0.
    const int left = std::clamp(a.left, 0, width), top = std::clamp(a.top, 0, height);
    return {left, top, std::clamp(a.left + a.width, left, width) - left, std::clamp(a.top + a.height, top, height) - top};
}

// giflib keeps a descriptor of every image read; we need none of them.
void forgetSavedImages(GifFileType* gif) {
    GifFreeSavedImages(gif);
    // giflib stores the next descriptor at index ImageCount, so the count must return to 0
    // together with the freed array.
    gif->ImageCount = 0;
}

// An interlaced image stores rows 0, 8, 16, ..., then 4, 12, ..., then
// 2, 6, ..., then the odd rows.
struct Pass {
    int first, step;
};
// The four passes meet each row once. For 10 rows they are 0 8, then 4, then 2 6, then 1 3 5 7 9.
constexpr Pass InterlacePasses[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

}  // namespace

GifReader::GifReader(std::FILE* file) {
    int error = 0;
    gif_ = DGifOpen(file, readFromFile, &error);
    if (!gif_) {
        // A read that fails with ferror set is a fault of reading; a file that merely ends early
        // counts as damaged.
        failure_ = error == D_GIF_ERR_NOT_GIF_FILE ? DecodeNotPicture
                   : error == D_GIF_ERR_READ_FAILED && std::ferror(file) ? DecodeCannotRead
                                                                          : DecodeDamaged;
        return;
    }
    screenWidth_ = gif_->SWidth;
    screenHeight_ = gif_->SHeight;
    // Remembered now, because nextImage puts the first image's far edge in place of the missing
    // side.
    widthFromImage_ = screenWidth_ <= 0;
    heightFromImage_ = screenHeight_ <= 0;
}

GifReader::~GifReader() {
    // The FILE stays open, as giflib was given only a read function; closing it is the caller's
    // task.
    if (gif_) DGifCloseFile(gif_, nullptr);
}

std::optional<DecodeFailure> GifReader::readExtension(GifControl& control) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif_, &code, &block) == GIF_ERROR) return DecodeDamaged;
    // block[0] is the length of the sub-block and its data start at block + 1. A control block
    // shorter than 4 bytes is passed over and leaves control as it was.
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
        GraphicsControlBlock gcb{};
        if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_ERROR) return DecodeDamaged;
        control = {disposalOf(gcb.DisposalMode), shownDelay(gcb.DelayTime), gcb.TransparentColor};
    }
    // The remaining sub-blocks must be read to their end, or the next record type would be taken
    // from the middle of this extension.
    while (block != nullptr)
        if (DGifGetExtensionNext(gif_, &block) == GIF_ERROR) return DecodeDamaged;
    return std::nullopt;
}

std::optional<DecodeFailure> GifReader::nextImage(GifImage& image, bool& found) {
    found = false;
    if (failure_) return failure_;
    // Starts from the defaults on every call, so one image's delay, disposal and transparent index
    // do not carry over to the next.
    GifControl control;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif_, &record) == GIF_ERROR) return DecodeDamaged;
        // The trailer is no failure: found stays false and the caller decides what that means.
        if (record == TERMINATE_RECORD_TYPE) return std::nullopt;
        if (record == IMAGE_DESC_RECORD_TYPE) break;
        if (record != EXTENSION_RECORD_TYPE) return DecodeDamaged;
        if (auto failure = readExtension(control)) return failure;
    }
    if (DGifGetImageDesc(gif_) == GIF_ERROR) return DecodeDamaged;
    const GifImageDesc desc = gif_->Image;
    if (desc.Width <= 0 || desc.Height <= 0) return DecodeDamaged;
    const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif_->SColorMap;
    if (map == nullptr) return DecodeDamaged;  // no colours to show
    if (firstImage_) {
        // An image at left 10 of width 100 makes the screen 110 wide. Only the first image may do
        // this, and it must come before the clip below.
        if (widthFromImage_) screenWidth_ = desc.Left + desc.Width;
        if (heightFromImage_) screenHeight_ = desc.Top + desc.Height;
        firstImage_ = false;
    }
    stored_ = {desc.Left, desc.Top, desc.Width, desc.Height};
    clipped_ = clipped(stored_, screenWidth_, screenHeight_);
    interlaced_ = desc.Interlace;
    image.area = clipped_;
    image.control = control;
    image.interlaced = interlaced_;
    // Widened before multiplying: 65535 by 65535 does not fit in 32 bits.
    image.storedPixels = std::uint64_t(desc.Width) * std::uint64_t(desc.Height);
    image.colors.fill(0);
    const int count = std::min(map->ColorCount, 256);
    for (int i = 0; i < count; ++i) {
        const GifColorType c = map->Colors[i];
        image.colors[std::size_t(i)] = 0xFF000000u | std::uint32_t{c.Red} << 16 | std::uint32_t{c.Green} << 8 | c.Blue;
    }
    // With fewer than 256 colours, index 255 lies past the map and is free to show nothing. A
    // transparent index takes its place below; a full map without one leaves -1.
    image.clearIndex = count < 256 ? 255 : -1;
    if (control.transparent >= 0 && control.transparent < 256) {
        image.colors[std::size_t(control.transparent)] = 0;
        image.clearIndex = control.transparent;
    }
    forgetSavedImages(gif_);
    found = true;
    return std::nullopt;
}

std::optional<DecodeFailure> GifReader::readLine(std::uint8_t* line) {
    // Takes a full stored row, so line must hold stored_.width bytes, whatever the clip.
    if (DGifGetLine(gif_, line, stored_.width) == GIF_ERROR) return DecodeDamaged;
    return std::nullopt;
}

std::optional<DecodeFailure> GifReader::readRows(GifRows& rows) {
    try {
        line_.resize(std::size_t(stored_.width));
        const std::size_t from = std::size_t(clipped_.left - stored_.left);  // the first column within the screen
        // The visible rows, counted from the image's own top. Ten rows at top 95 on a screen 100
        // high give 0 and 5; rows 5 to 9 are still decoded, then dropped.
        const int firstRow = clipped_.top - stored_.top, endRow = firstRow + clipped_.height;
        if (!interlaced_) {
            for (int y = 0; y < stored_.height; ++y) {
                if (auto failure = readLine(line_.data())) return failure;
                // The pointer leads into line_, which the next readLine overwrites, so the
                // receiver must use or copy the row during the call.
                if (y >= firstRow && y < endRow && clipped_.width > 0) rows.row(stored_.top + y, line_.data() + from);
            }
            return std::nullopt;
        }
        // Gathered whole within the screen, a byte a pixel, so the rows still come in order.
        // Left unfilled: memory is touched only as rows arrive, and every row
        // is written by exactly one pass before any is handed on.
        const std::size_t bytes = std::size_t(clipped_.width) * std::size_t(clipped_.height);
        // The buffer only grows, so later interlaced images of the same size or smaller reuse it.
        if (bytes > gatherSize_) {
            gather_.reset(new std::uint8_t[bytes]);
            gatherSize_ = bytes;
        }
        const std::size_t width = std::size_t(clipped_.width);
        for (const Pass& pass : InterlacePasses)
            for (int y = pass.first; y < stored_.height; y += pass.step) {
                if (auto failure = readLine(line_.data())) return failure;
                if (y >= firstRow && y < endRow) std::copy_n(line_.data() + from, width, gather_.get() + std::size_t(y - firstRow) * width);
            }
        if (width > 0)
            for (int y = 0; y < clipped_.height; ++y) rows.row(clipped_.top + y, gather_.get() + std::size_t(y) * width);
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        // Also catches an allocation that fails inside the receiver's row().
        return DecodeTooLarge;
    }
}

std::optional<DecodeFailure> GifReader::skipRows() {
    int size = 0;
    GifByteType* block = nullptr;
    // Fetches the compressed blocks as they are; reading on to the null block leaves giflib at the
    // next record.
    if (DGifGetCode(gif_, &size, &block) == GIF_ERROR) return DecodeDamaged;
    while (block != nullptr)
        if (DGifGetCodeNext(gif_, &block) == GIF_ERROR) return DecodeDamaged;
    return std::nullopt;
}

}  // namespace decode

namespace decode {

namespace {

bool tooManyPixels(std::uint64_t pixels, const DecodeRequest& request) {
    // A limit of 0 means no limit.
    return request.maxPixels != 0 && pixels > request.maxPixels;
}

bool coversScreen(const GifArea& a, int width, int height) { return a.left == 0 && a.top == 0 && a.width == width && a.height == height; }

// Hands the image's rows on as screen rows, transparent around the image:
// as the image's own indices where the screen around it needs no colour of
// its own or an index is free to show nothing, else as RGBA.
class ScreenRows : public GifRows {
public:
    // Members are initialised in the order of their declaration: clear_ takes its size and fill
    // from indexed_, and row_ copies clear_, so that order must stay. A screen 100 wide needs 100
    // bytes as indices, 400 as RGBA. The image is held by reference and must outlive this object.
    ScreenRows(const GifImage& image, int width, int height, RowSink& sink)
        : image_(image), height_(height), sink_(sink),
          indexed_(coversScreen(image.area, width, height) || image.clearIndex >= 0),
          clear_(std::size_t(width) * (indexed_ ? 1 : 4), indexed_ ? std::uint8_t(std::max(image.clearIndex, 0)) : std::uint8_t{0}),
          row_(clear_) {}

    void row(int y, const std::uint8_t* indices) override {
        // Rows above the image go out first: with its top at 3, the first call hands on empty rows
        // 0 to 2.
        emptyRowsUpTo(y);
        const GifArea& a = image_.area;
        if (indexed_ && a.left == 0 && std::size_t(a.width) == row_.size()) {
            handOn(indices);  // the image's row is the whole screen row: no copy
            return;
        }
        if (indexed_) {
            // Each row overwrites the same columns, so the margins keep the clear value and row_
            // needs no refill.
            std::copy_n(indices, a.width, row_.data() + a.left);
        } else {
            std::uint8_t* out = row_.data() + std::size_t(a.left) * 4;
            for (int x = 0; x < a.width; ++x, out += 4) {
                const std::uint32_t c = image_.colors[indices[x]];
                // Colours are 0xAARRGGBB and go out as R, G, B, A; a colour of 0 becomes a fully
                // transparent pixel.
                out[0] = std::uint8_t(c >> 16), out[1] = std::uint8_t(c >> 8), out[2] = std::uint8_t(c), out[3] = std::uint8_t(c >> 24);
            }
        }
        handOn(row_.data());
    }
    // Hands on the rows below the image, or the entire screen when no image row fell within it.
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
    // Computed anew at each use, since nextImage may change the screen's size.
    const auto screenPixels = [&] { return std::uint64_t(std::max(reader.screenWidth(), 0)) * std::uint64_t(std::max(reader.screenHeight(), 0)); };
    if (tooManyPixels(screenPixels(), request)) return DecodeTooLarge;
    GifImage image;
    bool found = false;
    if (auto failure = reader.nextImage(image, found)) return failure;
    if (!found) return DecodeDamaged;  // the trailer before any image
    // Checked again for a screen sized by its image. The stored size counts too, because pixels
    // outside the screen are decoded as well.
    if (tooManyPixels(screenPixels(), request) || tooManyPixels(image.storedPixels, request)) return DecodeTooLarge;
    if (request.maxLibraryBytes != 0 && image.gatherBytes() > request.maxLibraryBytes) return DecodeTooLarge;
    ScreenRows rows(image, reader.screenWidth(), reader.screenHeight(), sink);
    // Comes after every limit check, so a picture refused for its size never begins the sink;
    // damage among the rows can still show up after it.
    sink.begin({reader.screenWidth(), reader.screenHeight(), 1, {}});
    if (auto failure = reader.readRows(rows)) return failure;
    rows.finish();
    return std::nullopt;
}

}  // namespace

std::optional<DecodeFailure> decodeGif(std::FILE* file, const DecodeRequest& request, RowSink& sink) {
    // GifReader starts at the current position, so the file must stand at its beginning.
    if (std::fseek(file, 0, SEEK_SET) != 0) return DecodeCannotRead;
    try {
        GifReader reader(file);
        return decodeFirstImage(reader, request, sink);
    } catch (const std::bad_alloc&) {
        return DecodeTooLarge;
    }
}

}  // namespace decode
