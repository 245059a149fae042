// libFuzzer target for the frame-by-frame GIF and WebP decoders: any bytes
// give a failure or frames in display order, each canvas of the shape begun
// with and readable to its last byte.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "moving/GifAnimation.h"
#include "moving/WebpAnimation.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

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
    void frame(const imaging::Srgb8Image& image, moving::FrameTime) override {
        check(image.width == info_.width && image.height == info_.height && image.layout == imaging::PixelRgba);
        unsigned sum = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width * 4; ++x) sum += image.pixels[y * image.stride + x];
        if (sum == 1) ++ones_;  // keeps the reads
    }

private:
    int begins = 0, offered_ = 0, ones_ = 0;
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
