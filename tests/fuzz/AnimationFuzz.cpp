// libFuzzer target for the frame-by-frame GIF and WebP decoders: any bytes
// give a failure or frames in display order, each canvas of the shape begun
// with and readable to its last byte.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <algorithm>

#include "moving/GifAnimation.h"
#include "moving/WebpAnimation.h"
#include "FuzzCheck.h"

namespace {

using fuzzing::check;

class CheckingFrames : public moving::FrameSink {
public:
    moving::FrameNeed begin(const moving::ClipInfo& info) override {
        check(begins++ == 0 && info.width > 0 && info.height > 0 && info.framesPerSecond >= 0 && info.seconds >= 0);
        info_ = info;
        return moving::FrameTake;
    }
    moving::FrameNeed wants(moving::FrameTime time) override {
        check(begins == 1 && time.start >= last_ && time.end >= time.start);
        // The length told before the frames bounds them: a clip is refused by it unread.
        check(info_.seconds == 0 || time.end <= info_.seconds + 1e-6);
        last_ = time.start;
        return ++offered_ % 3 == 2 ? moving::FrameSkip : moving::FrameTake;  // skipped ones too
    }
    void frame(const imaging::Srgb8Image& image, moving::FrameTime time) override {
        check(image.width == info_.width && image.height == info_.height && image.layout == imaging::PixelRgba);
        unsigned sum = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width * 4; ++x) sum += image.pixels[y * image.stride + x];
        if (sum == 1) ++ones_;  // keeps the reads
        // What a decoder says changed holds every pixel that did, within the
        // canvas (checked against the frame before on small canvases).
        check(!time.changed || frames_ > 0);
        if (time.changed && !time.changed->empty()) {
            const imaging::PixelArea& a = *time.changed;
            check(a.left >= 0 && a.top >= 0 && a.left + a.width <= image.width && a.top + a.height <= image.height);
        }
        if (image.width * image.height <= SmallCanvas) {
            for (int y = 0; y < image.height && time.changed; ++y)
                for (int x = 0; x < image.width; ++x) {
                    const imaging::PixelArea& a = *time.changed;
                    if (x >= a.left && x < a.left + a.width && y >= a.top && y < a.top + a.height) continue;
                    for (int c = 0; c < 4; ++c)
                        check(image.pixels[y * image.stride + x * 4 + c] == before_[std::size_t((y * image.width + x) * 4 + c)]);
                }
            before_.resize(std::size_t(image.width * image.height * 4));
            for (int y = 0; y < image.height; ++y)
                std::copy_n(image.pixels + y * image.stride, image.width * 4, before_.data() + std::size_t(y * image.width * 4));
        }
        ++frames_;
    }

private:
    static constexpr int SmallCanvas = 256 * 256;
    int begins = 0, offered_ = 0, ones_ = 0, frames_ = 0;
    std::vector<std::uint8_t> before_;  // the frame handed on before, on a small canvas
    double last_ = 0;
    moving::ClipInfo info_;
};

// The decoders read files by name: the input goes to one scratch file of this process.
const std::string& scratchName() {
    static const std::string name = "/tmp/murava-fuzz-animation-" + std::to_string(getpid());
    return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(scratchName().c_str(), "wb");
    if (!file) return 0;
    const bool written = std::fwrite(data, 1, size, file) == size;
    std::fclose(file);
    if (!written) return 0;
    CheckingFrames gif, webp;
    (void)moving::decodeGifAnimation(scratchName(), gif);
    (void)moving::decodeWebpAnimation(scratchName(), webp);
    (void)moving::gifFrameCount(scratchName());
    (void)moving::webpFrameCount(scratchName());
    return 0;
}
