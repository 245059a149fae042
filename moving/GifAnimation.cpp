#include "moving/GifAnimation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "forms/Gif.h"

namespace moving {

namespace {

using decode::GifArea;
using decode::GifImage;
using decode::GifReader;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct Survey {
    int frames = 0;
    int width = 0, height = 0;  // of the screen
    std::map<int, int> delays;  // how many frames have each delay
};

// Walks the records without decoding pixels: how many frames, how long in all.
std::optional<DecodeFailure> survey(std::FILE* file, Survey& s) {
    GifReader reader(file);
    if (auto failure = reader.failure()) return failure;
    for (;;) {
        GifImage image;
        bool found = false;
        if (auto failure = reader.nextImage(image, found)) return failure;
        if (!found) break;
        if (auto failure = reader.skipRows()) return failure;
        ++s.frames;
        ++s.delays[image.control.delay];
    }
    s.width = reader.screenWidth();
    s.height = reader.screenHeight();
    return std::nullopt;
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
    // The map runs from short to long delays and only a strictly larger count wins, so a tie keeps
    // the shorter: ten frames each of 4 and 10 give 4, which is 25 frames per second.
    for (const auto& [delay, frames] : delays)
        if (frames > count) best = delay, count = frames;
    return best;
}

using Rgba = std::uint32_t;  // R, G, B, A bytes in memory order

// The logical screen with what the images drew on it, transparent black
// where nothing was, as browsers start; each image's disposal applied
// before the next is drawn.
class Canvas : public decode::GifRows {
public:
    Canvas(int width, int height) : width_(width), height_(height), pixels_(std::size_t(width) * height, 0) {}

    // Before drawing `image`: what the image before left to be undone, and
    // what this one will need restored. Gives the area the disposal changed.
    GifArea prepare(const GifImage& image) {
        const GifArea disposed = dispose();
        if (image.control.disposal == decode::GifDisposalPrevious) save(image.area);
        image_ = &image;
        for (std::size_t i = 0; i < 256; ++i) {
            const std::uint32_t c = image.colors[i];
            const std::uint8_t bytes[4] = {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c), std::uint8_t(c >> 24)};
            std::copy_n(bytes, 4, reinterpret_cast<std::uint8_t*>(&rgba_[i]));
        }
        return disposed;
    }
    void row(int y, const std::uint8_t* indices) override {
        const GifArea& a = image_->area;
        Rgba* out = &pixels_[std::size_t(y) * width_ + a.left];
        for (int x = 0; x < a.width; ++x)
            if (image_->colors[indices[x]] >> 24) out[x] = rgba_[indices[x]];  // what shows nothing leaves what is below
    }
    // After drawing: the disposal waits for the next image.
    void drawn() {
        disposal_ = image_->control.disposal;
        area_ = image_->area;
    }
    imaging::Srgb8Image image() const {
        return {reinterpret_cast<const std::uint8_t*>(pixels_.data()), width_, height_, std::ptrdiff_t(width_) * 4, imaging::PixelRgba};
    }

private:
    void save(const GifArea& a) {
        if (saved_.empty()) saved_.assign(pixels_.size(), 0);  // only a GIF that restores needs it
        for (int y = a.top; y < a.top + a.height; ++y)
            std::copy_n(&pixels_[std::size_t(y) * width_ + a.left], a.width, &saved_[std::size_t(y) * width_ + a.left]);
    }
    GifArea dispose() {
        if (disposal_ == decode::GifDisposalNone) return {};
        for (int y = area_.top; y < area_.top + area_.height; ++y) {
            Rgba* row = &pixels_[std::size_t(y) * width_ + area_.left];
            if (disposal_ == decode::GifDisposalBackground) std::fill_n(row, area_.width, 0);
            if (disposal_ == decode::GifDisposalPrevious) std::copy_n(&saved_[std::size_t(y) * width_ + area_.left], area_.width, row);
        }
        return area_;
    }

    int width_, height_;
    std::vector<Rgba> pixels_, saved_;  // saved_: what an image that restores drew over
    const GifImage* image_ = nullptr;
    std::array<Rgba, 256> rgba_{};
    decode::GifDisposal disposal_ = decode::GifDisposalNone;
    GifArea area_;
};

imaging::PixelArea pixelArea(const GifArea& a) { return {a.left, a.top, a.width, a.height}; }

std::optional<DecodeFailure> play(GifReader& reader, Canvas& canvas, FrameSink& sink) {
    long long hundredths = 0;
    // What the canvas changed by since the frame last handed on; none handed on yet: all of it.
    std::optional<imaging::PixelArea> changed;
    bool handedOn = false;
    for (;;) {
        GifImage image;
        bool found = false;
        if (auto failure = reader.nextImage(image, found)) return failure;
        if (!found) return std::nullopt;
        const GifArea disposed = canvas.prepare(image);
        if (auto failure = reader.readRows(canvas)) return failure;
        canvas.drawn();
        if (handedOn) changed = imaging::unite(imaging::unite(*changed, pixelArea(disposed)), pixelArea(image.area));
        FrameTime time{hundredths / 100.0, (hundredths + image.control.delay) / 100.0};
        hundredths += image.control.delay;
        const FrameNeed need = sink.wants(time);
        if (need == FrameTake) {
            time.changed = changed;
            sink.frame(canvas.image(), time);
            changed = imaging::PixelArea{};
            handedOn = true;
        }
        if (need == FrameStop) return std::nullopt;
    }
}

}  // namespace

std::optional<int> gifFrameCount(const std::string& name) {
    const File file(std::fopen(name.c_str(), "rb"));
    Survey s;
    if (!file || survey(file.get(), s)) return std::nullopt;
    return s.frames;
}

std::optional<DecodeFailure> decodeGifAnimation(const std::string& name, FrameSink& sink) {
    const File file(std::fopen(name.c_str(), "rb"));
    if (!file) return DecodeCannotRead;
    Survey s;
    if (auto failure = survey(file.get(), s)) return failure;
    if (s.frames == 0) return DecodeNotPicture;
    if (s.width <= 0 || s.height <= 0) return DecodeDamaged;
    if (static_cast<long long>(s.width) * s.height > MaxAnimationPixels) return DecodeTooLarge;
    if (std::fseek(file.get(), 0, SEEK_SET) != 0) return DecodeCannotRead;
    GifReader reader(file.get());  // from the first record again
    if (auto failure = reader.failure()) return failure;
    if (sink.begin({s.width, s.height, 100.0 / mostCommon(s.delays), lengthOf(s)}) == FrameStop) return std::nullopt;
    Canvas canvas(s.width, s.height);
    return play(reader, canvas, sink);
}

}  // namespace moving
