#include "moving/WebpAnimation.h"

#include <webp/demux.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "decode/WebpAnimationDecoder.h"
#include "moving/GifAnimation.h"

namespace moving {

namespace {

std::optional<std::vector<std::uint8_t>> readWhole(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

struct DemuxCloser {
    void operator()(WebPDemuxer* demux) const { WebPDemuxDelete(demux); }
};
// The canvas size and the whole clip's length, from the container alone.
struct Survey {
    int width = 0, height = 0, frames = 0;
    std::map<int, int> durations;  // how many frames last each number of milliseconds
};

std::optional<Survey> survey(const WebPData& data) {
    const std::unique_ptr<WebPDemuxer, DemuxCloser> demux(WebPDemux(&data));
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
    const auto bytes = readWhole(name);
    if (!bytes) return std::nullopt;
    const auto s = survey({bytes->data(), bytes->size()});
    if (!s) return std::nullopt;
    return s->frames;
}

std::optional<DecodeFailure> decodeWebpAnimation(const std::string& name, FrameSink& sink) {
    const auto bytes = readWhole(name);
    if (!bytes) return DecodeCannotRead;
    const WebPData data{bytes->data(), bytes->size()};
    const bool riffWebp = bytes->size() >= 12 && std::equal(bytes->begin(), bytes->begin() + 4, "RIFF") &&
                          std::equal(bytes->begin() + 8, bytes->begin() + 12, "WEBP");
    if (!riffWebp) return DecodeNotPicture;
    const auto s = survey(data);
    if (!s || s->frames <= 0 || s->width <= 0 || s->height <= 0) return DecodeDamaged;
    if (static_cast<long long>(s->width) * s->height > MaxAnimationPixels) return DecodeTooLarge;

    const decode::WebpAnimation decoder = decode::openWebpAnimation(data);
    if (!decoder) return DecodeDamaged;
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
    while (WebPAnimDecoderHasMoreFrames(decoder.get())) {
        std::uint8_t* pixels = nullptr;
        int end = 0;
        // Every frame is composed, shown or not: each is drawn over the one before.
        if (!WebPAnimDecoderGetNext(decoder.get(), &pixels, &end)) return DecodeDamaged;
        const FrameTime time{before / 1000.0, end / 1000.0};
        before = end;
        const FrameNeed need = sink.wants(time);
        if (need == FrameTake) sink.frame({pixels, s->width, s->height, std::ptrdiff_t(s->width) * 4, imaging::PixelRgba}, time);
        if (need == FrameStop) break;
    }
    return std::nullopt;
}

}  // namespace moving
