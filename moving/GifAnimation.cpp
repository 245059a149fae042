#include "moving/GifAnimation.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace moving {

namespace {

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

GifHandle openGif(const std::string& name, std::optional<DecodeFailure>& failure) {
    int error = 0;
    GifHandle gif(DGifOpenFileName(name.c_str(), &error));
    if (!gif) failure = error == D_GIF_ERR_OPEN_FAILED || error == D_GIF_ERR_READ_FAILED ? DecodeCannotRead : DecodeNotPicture;
    return gif;
}

// What a graphics control extension says of the next image.
struct Control {
    int disposal = DISPOSAL_UNSPECIFIED;
    int delay = 10;         // hundredths of a second, as shown
    int transparent = -1;   // colour index, or -1
};

// Browsers show a delay of 0 or 1 hundredth as 10.
int shownDelay(int delay) { return delay <= 1 ? 10 : delay; }

// Reads the blocks of an extension; a graphics control one sets `control`.
bool readExtension(GifFileType* gif, Control& control) {
    int code = 0;
    GifByteType* data = nullptr;
    if (DGifGetExtension(gif, &code, &data) == GIF_ERROR) return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && data && data[0] >= 4) {
        GraphicsControlBlock block{};
        DGifExtensionToGCB(data[0], data + 1, &block);
        control = {block.DisposalMode, shownDelay(block.DelayTime), block.TransparentColor};
    }
    while (data)
        if (DGifGetExtensionNext(gif, &data) == GIF_ERROR) return false;
    return true;
}

// giflib keeps a descriptor of every image read; we need none of them.
void forgetSavedImages(GifFileType* gif) {
    GifFreeSavedImages(gif);
    gif->ImageCount = 0;
}

bool skipImageData(GifFileType* gif) {
    int size = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &size, &block) == GIF_ERROR) return false;
    while (block)
        if (DGifGetCodeNext(gif, &block) == GIF_ERROR) return false;
    return true;
}

struct Survey {
    int frames = 0;
    std::map<int, int> delays;  // how many frames have each delay
};

// Walks the records without decoding pixels: how many frames, how long in all.
std::optional<Survey> survey(GifFileType* gif) {
    Survey s;
    Control control;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) return std::nullopt;
        if (type == TERMINATE_RECORD_TYPE) return s;
        if (type == EXTENSION_RECORD_TYPE) {
            if (!readExtension(gif, control)) return std::nullopt;
        } else if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) == GIF_ERROR || !skipImageData(gif)) return std::nullopt;
            forgetSavedImages(gif);
            ++s.frames;
            ++s.delays[control.delay];
            control = {};
        } else {
            return std::nullopt;
        }
    }
}

// The length of all the frames, in seconds.
double lengthOf(const Survey& s) {
    double hundredths = 0;
    for (const auto& [delay, frames] : s.delays) hundredths += double(delay) * frames;
    return hundredths / 100;
}

// The delay most frames have; of equally common ones the shortest.
int mostCommon(const std::map<int, int>& delays) {
    int best = 10, count = 0;
    for (const auto& [delay, frames] : delays)
        if (frames > count) best = delay, count = frames;
    return best;
}

using Rgba = std::uint32_t;  // R, G, B, A bytes in memory order

Rgba rgbaOf(const GifColorType& c) {
    const std::uint8_t bytes[4] = {c.Red, c.Green, c.Blue, 0xFF};
    Rgba value;
    std::copy_n(bytes, 4, reinterpret_cast<std::uint8_t*>(&value));
    return value;
}

struct Area {
    int left = 0, top = 0, width = 0, height = 0;
};

// The logical screen with what the records drew on it, transparent black
// where nothing was, as browsers start.
class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height), pixels_(std::size_t(width) * height, 0), saved_(pixels_) {}

    Area clip(const GifImageDesc& d) const {
        const int left = std::clamp(d.Left, 0, width_), top = std::clamp(d.Top, 0, height_);
        return {left, top, std::clamp(d.Left + d.Width, left, width_) - left, std::clamp(d.Top + d.Height, top, height_) - top};
    }
    void save() { saved_ = pixels_; }
    void dispose(int disposal, Area a) {
        for (int y = a.top; y < a.top + a.height; ++y) {
            Rgba* row = &pixels_[std::size_t(y) * width_ + a.left];
            if (disposal == DISPOSE_BACKGROUND) std::fill_n(row, a.width, 0);
            if (disposal == DISPOSE_PREVIOUS) std::copy_n(&saved_[std::size_t(y) * width_ + a.left], a.width, row);
        }
    }
    // One decoded line of the image at `d`, line y of it, indices into `colors`.
    void drawLine(const GifImageDesc& d, int y, const GifPixelType* line, const std::vector<Rgba>& colors, int transparent) {
        const int row = d.Top + y;
        if (row < 0 || row >= height_) return;
        for (int x = 0; x < d.Width; ++x) {
            const int column = d.Left + x;
            if (column < 0 || column >= width_ || line[x] == transparent || line[x] >= int(colors.size())) continue;
            pixels_[std::size_t(row) * width_ + column] = colors[line[x]];
        }
    }
    imaging::Srgb8Image image() const {
        return {reinterpret_cast<const std::uint8_t*>(pixels_.data()), width_, height_, std::ptrdiff_t(width_) * 4, imaging::PixelRgba};
    }

private:
    int width_, height_;
    std::vector<Rgba> pixels_, saved_;
};

// The rows of an interlaced image come in four passes.
int interlacedRow(int k, int height) {
    constexpr int Start[] = {0, 4, 2, 1}, Step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        const int rows = height > Start[pass] ? (height - Start[pass] + Step[pass] - 1) / Step[pass] : 0;
        if (k < rows) return Start[pass] + k * Step[pass];
        k -= rows;
    }
    return 0;
}

class GifPlayer {
public:
    GifPlayer(GifFileType* gif, FrameSink& sink) : gif_(gif), sink_(sink), canvas_(gif->SWidth, gif->SHeight) {
        line_.resize(std::size_t(std::max(gif->SWidth, 1)));
    }

    std::optional<DecodeFailure> play() {
        Control control;
        for (;;) {
            GifRecordType type = UNDEFINED_RECORD_TYPE;
            if (DGifGetRecordType(gif_, &type) == GIF_ERROR) return DecodeDamaged;
            if (type == TERMINATE_RECORD_TYPE) return frames_ ? std::nullopt : std::optional(DecodeNotPicture);
            if (type == EXTENSION_RECORD_TYPE) {
                if (!readExtension(gif_, control)) return DecodeDamaged;
            } else if (type == IMAGE_DESC_RECORD_TYPE) {
                const std::optional<FrameNeed> need = image(control);
                if (!need) return DecodeDamaged;
                if (*need == FrameStop) return std::nullopt;
                control = {};
            } else {
                return DecodeDamaged;
            }
        }
    }

private:
    std::optional<FrameNeed> image(const Control& control) {
        if (DGifGetImageDesc(gif_) == GIF_ERROR) return std::nullopt;
        const GifImageDesc desc = gif_->Image;
        if (desc.Width <= 0 || desc.Height <= 0) return std::nullopt;
        if (std::size_t(desc.Width) > line_.size()) line_.resize(std::size_t(desc.Width));
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif_->SColorMap;
        colors_.clear();
        for (int i = 0; map && i < map->ColorCount; ++i) colors_.push_back(rgbaOf(map->Colors[i]));

        canvas_.dispose(previousDisposal_, previousArea_);
        if (control.disposal == DISPOSE_PREVIOUS) canvas_.save();
        for (int k = 0; k < desc.Height; ++k) {
            if (DGifGetLine(gif_, line_.data(), desc.Width) == GIF_ERROR) return std::nullopt;
            canvas_.drawLine(desc, desc.Interlace ? interlacedRow(k, desc.Height) : k, line_.data(), colors_, control.transparent);
        }
        forgetSavedImages(gif_);
        previousDisposal_ = control.disposal;
        previousArea_ = canvas_.clip(desc);

        const FrameTime time{hundredths_ / 100.0, (hundredths_ + control.delay) / 100.0};
        hundredths_ += control.delay;
        ++frames_;
        const FrameNeed need = sink_.wants(time);
        if (need == FrameTake) sink_.frame(canvas_.image(), time);
        return need;
    }

    GifFileType* gif_;
    FrameSink& sink_;
    Canvas canvas_;
    std::vector<GifPixelType> line_;
    std::vector<Rgba> colors_;
    int previousDisposal_ = DISPOSAL_UNSPECIFIED;
    Area previousArea_;
    long long hundredths_ = 0;
    int frames_ = 0;
};

}  // namespace

std::optional<int> gifFrameCount(const std::string& name) {
    std::optional<DecodeFailure> failure;
    const GifHandle gif = openGif(name, failure);
    if (!gif) return std::nullopt;
    const std::optional<Survey> s = survey(gif.get());
    if (!s) return std::nullopt;
    return s->frames;
}

std::optional<DecodeFailure> decodeGifAnimation(const std::string& name, FrameSink& sink) {
    std::optional<DecodeFailure> failure;
    GifHandle gif = openGif(name, failure);
    if (!gif) return failure;
    if (gif->SWidth <= 0 || gif->SHeight <= 0) return DecodeDamaged;
    if (static_cast<long long>(gif->SWidth) * gif->SHeight > MaxAnimationPixels) return DecodeTooLarge;
    const std::optional<Survey> s = survey(gif.get());
    if (!s) return DecodeDamaged;
    if (s->frames == 0) return DecodeNotPicture;
    gif = openGif(name, failure);  // from the first record again
    if (!gif) return failure;
    const ClipInfo info{gif->SWidth, gif->SHeight, 100.0 / mostCommon(s->delays), lengthOf(*s)};
    if (sink.begin(info) == FrameStop) return std::nullopt;
    return GifPlayer(gif.get(), sink).play();
}

}  // namespace moving
