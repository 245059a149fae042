#include "moving/WebpAnimation.h"

#include <webp/demux.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "forms/Webp.h"
#include "forms/WebpCanvas.h"
#include "moving/GifAnimation.h"

namespace moving {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::optional<DecodeFailure> readWhole(const std::string& name, std::vector<std::uint8_t>& bytes) {
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(name.c_str(), "rb"));
    if (!file) return DecodeCannotRead;
    return decode::readWebpFile(file.get(), 0, bytes);
}

// The canvas size and the whole clip's length, from the container alone.
struct Survey {
    int width = 0, height = 0, frames = 0;
    std::map<int, int> durations;  // how many frames last each number of milliseconds
};

std::optional<Survey> survey(const WebPData& data) {
    const decode::WebpDemux demux = decode::openWebpDemux(data);
    if (!demux) return std::nullopt;
    Survey s{int(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_WIDTH)), int(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_HEIGHT)),
             int(WebPDemuxGetI(demux.get(), WEBP_FF_FRAME_COUNT)), {}};
    WebPIterator frame;
    if (WebPDemuxGetFrame(demux.get(), 1, &frame)) {
        do ++s.durations[frame.duration];
        while (WebPDemuxNextFrame(&frame));
        WebPDemuxReleaseIterator(&frame);
    }
    return s;
}

}  // namespace

std::optional<int> webpFrameCount(const std::string& name) {
    std::vector<std::uint8_t> bytes;
    if (readWhole(name, bytes)) return std::nullopt;
    const auto s = survey({bytes.data(), bytes.size()});
    if (!s) return std::nullopt;
    return s->frames;
}

std::optional<DecodeFailure> decodeWebpAnimation(const std::string& name, FrameSink& sink) {
    std::vector<std::uint8_t> bytes;
    if (auto failure = readWhole(name, bytes)) return failure;
    const WebPData data{bytes.data(), bytes.size()};
    const auto s = survey(data);
    if (!s || s->frames <= 0 || s->width <= 0 || s->height <= 0) return DecodeDamaged;
    if (static_cast<long long>(s->width) * s->height > MaxAnimationPixels) return DecodeTooLarge;

    decode::WebpCanvas canvas(data);
    if (auto failure = canvas.failure()) return failure;
    // The rate of the most common duration; of equally common ones the shortest.
    int common = 0, count = 0;
    double milliseconds = 0;
    for (const auto& [duration, frames] : s->durations) {
        if (frames > count && duration > 0) common = duration, count = frames;
        milliseconds += double(duration) * frames;
    }
    const double rate = common > 0 ? 1000.0 / common : 0;
    if (sink.begin({s->width, s->height, rate, milliseconds / 1000}) == FrameStop) return std::nullopt;
    int before = 0;  // the end of the frame before, in milliseconds
    // What the canvas changed by since the frame last handed on; none handed on yet: all of it.
    std::optional<imaging::PixelArea> changed;
    bool handedOn = false;
    while (canvas.hasMoreFrames()) {
        // Every frame is composed, shown or not: each is drawn over the one before.
        decode::WebpCanvas::Composed composed;
        if (auto failure = canvas.composeNext(composed)) return failure;
        if (handedOn) changed = imaging::unite(*changed, composed.changed);
        FrameTime time{before / 1000.0, (before + composed.duration) / 1000.0};
        before += composed.duration;
        const FrameNeed need = sink.wants(time);
        if (need == FrameTake) {
            time.changed = changed;
            sink.frame({canvas.pixels(), s->width, s->height, std::ptrdiff_t(s->width) * 4, imaging::PixelRgba}, time);
            changed = imaging::PixelArea{};
            handedOn = true;
        }
        if (need == FrameStop) break;
    }
    return std::nullopt;
}

}  // namespace moving
