// libFuzzer target for the video reader (the module murava-video.so, opened
// as the converter opens it) and the clip sampler behind it: any bytes give a
// failure or frames in display order, each of the size begun with and
// readable to its last byte; a failure of a damaged clip says why; sampled
// on the tape's clock into a small tape, no more frames are held than one
// over what it takes, whatever the clip's times. Seeds: tests/fuzz/video_seeds.sh.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "convert/ClipSampler.h"
#include "moving/VideoFrames.h"
#include "FuzzCheck.h"

namespace {

using fuzzing::check;

class CheckingFrames : public moving::FrameSink {
public:
    moving::FrameNeed begin(const moving::ClipInfo& info) override {
        check(begins_++ == 0 && info.width > 0 && info.height > 0 && info.framesPerSecond >= 0);
        check(std::int64_t(info.width) * info.height <= moving::MaxVideoPixels);
        info_ = info;
        return moving::FrameTake;
    }
    moving::FrameNeed wants(moving::FrameTime time) override {
        check(time.end >= time.start);
        return ++offered_ % 3 == 2 ? moving::FrameSkip : moving::FrameTake;  // skipped ones too
    }
    void frame(const imaging::Srgb8Image& image, moving::FrameTime) override {
        check(begins_ == 1 && image.width == info_.width && image.height == info_.height && image.layout == imaging::PixelRgb);
        unsigned sum = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width * 3; ++x) sum += image.pixels[y * image.stride + x];
        if (sum == 1) ++ones_;  // keeps the reads
    }

private:
    int begins_ = 0, offered_ = 0, ones_ = 0;
    moving::ClipInfo info_;
};

// The reader reads files by name: the input goes to one scratch file of this process.
const std::string& scratchName() {
    static const std::string name = "/tmp/murava-fuzz-video-" + std::to_string(getpid());
    return name;
}

}  // namespace

// The module is loaded before the first input, so that libFuzzer counts its code from the start.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    check(moving::loadVideoReader().empty());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(scratchName().c_str(), "wb");
    if (!file) return 0;
    const bool written = std::fwrite(data, 1, size, file) == size;
    std::fclose(file);
    if (!written) return 0;
    for (const double seek : {0.0, 0.3}) {
        CheckingFrames sink;
        moving::VideoCounts counts;
        const auto failure = moving::decodeVideoFrames(scratchName(), seek, sink, &counts);
        check(failure || counts.fault == moving::VideoFaultNone);
        check(!failure || *failure != DecodeDamaged || !moving::videoFaultCause(counts).empty());
    }
    // The converter's way: sampled at a rate the input picks, into a tape of
    // few frames, so that running past it is reached too.
    const int fps = size > 0 ? 1 + data[size - 1] % 50 : 10;
    constexpr std::size_t MostFrames = 40;
    decode::FrameConverter converter(imaging::ImportOptions{}, imaging::DefaultHold);
    TapeFrames frames(MostFrames, 0, true);
    ClipSampler sampler(fps, ClipCut{}, converter, frames);
    (void)moving::decodeVideoFrames(scratchName(), 0, sampler);
    check(frames.shown.size() <= MostFrames + 1 && frames.exact.size() == frames.shown.size());
    check(frames.count >= frames.shown.size() && (frames.count > MostFrames) == frames.overflowing());
    return 0;
}
