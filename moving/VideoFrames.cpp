/*
 * Opens a media file through libavformat, decodes its best video stream and offers each frame to a
 * FrameSink with its start and end in seconds. A VideoReader holds all the state: open() sets up
 * demuxer, decoder, time base and output size, and play() relies on them. Packets flow from
 * av_read_frame through the skip test into the decoder, and receive() empties the decoder after
 * each one, scaling only the frames the sink takes. The sink steers the loop: its answers decide
 * what is skipped, scaled or stopped.
 */
#include "moving/VideoFrames.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>
#include <vector>

#include "moving/H264References.h"


namespace moving {

namespace {

// The FFmpeg free functions here take a pointer to the pointer and null it; what they null is the
// deleter's own parameter.
struct FormatCloser {
    void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};
struct CodecCloser {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct PacketCloser {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameCloser {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct ScaleCloser {
    void operator()(SwsContext* scale) const { sws_freeContext(scale); }
};

// Only these errors count as a file that cannot be read; any other failure to open is reported as
// damaged content.
bool cannotRead(int error) { return error == AVERROR(ENOENT) || error == AVERROR(EACCES) || error == AVERROR(EISDIR); }

// A stream of no known codec: what a container cut short in its index shows.
bool unknownStream(const AVFormatContext& format) {
    for (unsigned k = 0; k < format.nb_streams; ++k)
        if (format.streams[k]->codecpar->codec_id == AV_CODEC_ID_NONE) return true;
    return false;
}

// The size frames are scaled to: the display shape (pixel aspect applied),
// shrunk until one side reaches its minimum.
std::pair<int, int> scaledSize(const AVCodecContext& codec, AVRational pixelAspect) {
    // An unknown pixel aspect, such as 0/1, counts as square pixels.
    const double aspect = pixelAspect.num > 0 && pixelAspect.den > 0 ? av_q2d(pixelAspect) : 1.0;
    const double width = codec.width * aspect, height = codec.height;
    // The larger ratio wins, so both sides keep at least their minimum: 1920 x 1080 gives
    // max(0.133, 0.178) and becomes 341 x 192. The cap of 1 leaves a 160 x 120 frame as it is.
    const double scale = std::min(1.0, std::max(VideoMinimumWidth / width, VideoMinimumHeight / height));
    return {std::max(1, int(std::lround(width * scale))), std::max(1, int(std::lround(height * scale)))};
}

// swscale's matrix for the frame's colours; a high-definition frame that does not say is taken as BT.709, as players do.
int colorMatrix(const AVFrame& frame) {
    if (frame.colorspace != AVCOL_SPC_UNSPECIFIED) return frame.colorspace;
    return frame.height >= 720 ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
}

// One use per file: open() must succeed before play(), which runs once through the stream.
class VideoReader {
public:
    std::optional<DecodeFailure> open(const std::string& name) {
        // The level is global to the process, so it also silences other users of libavutil.
        av_log_set_level(AV_LOG_QUIET);
        AVFormatContext* format = nullptr;
        if (const int error = avformat_open_input(&format, name.c_str(), nullptr, nullptr); error < 0)
            return cannotRead(error) ? DecodeCannotRead : DecodeDamaged;
        // Ownership starts only here, because avformat_open_input frees the context itself when it
        // fails.
        format_.reset(format);
        // A container cut short before its index holds no streams at all.
        if (avformat_find_stream_info(format, nullptr) < 0 || format->nb_streams == 0) return DecodeDamaged;
        const AVCodec* decoder = nullptr;
        stream_ = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        // A video stream without a decoder, or a stream of unknown codec, means a video we cannot
        // decode; with neither, the file simply has no picture.
        if (stream_ < 0 || !decoder) return stream_ == AVERROR_DECODER_NOT_FOUND || unknownStream(*format) ? DecodeDamaged : DecodeNotPicture;
        const AVStream* stream = format->streams[stream_];
        codec_.reset(avcodec_alloc_context3(decoder));
        if (!codec_ || avcodec_parameters_to_context(codec_.get(), stream->codecpar) < 0) return DecodeDamaged;
        codec_->thread_count = 1;
        // The size is checked before the decoder is opened, so an oversized stream is refused
        // before any frame is decoded.
        if (codec_->width <= 0 || codec_->height <= 0) return DecodeDamaged;
        if (static_cast<long long>(codec_->width) * codec_->height > MaxVideoPixels) return DecodeTooLarge;
        if (avcodec_open2(codec_.get(), decoder, nullptr) < 0) return DecodeDamaged;
        // Computed whatever the codec is; unreferenced() uses it only once it knows the stream is
        // H.264.
        h264Lengths_ = h264LengthSize(stream->codecpar->extradata, std::size_t(std::max(stream->codecpar->extradata_size, 0)));
        timeBase_ = av_q2d(stream->time_base);
        // Timestamps need not begin at 0; seconds() and the seek target both count from this
        // origin.
        origin_ = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        // The average rate is preferred, then the container's guess; 0 tells the sink and
        // frameLength() that no rate is known.
        const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
        rate_ = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
        std::tie(width_, height_) = scaledSize(*codec_, av_guess_sample_aspect_ratio(format, format->streams[stream_], nullptr));
        packet_.reset(av_packet_alloc());
        frame_.reset(av_frame_alloc());
        if (!packet_ || !frame_) return DecodeTooLarge;
        return std::nullopt;
    }

    std::optional<DecodeFailure> play(double seekSeconds, FrameSink& sink) {
        if (sink.begin({width_, height_, rate_}) == FrameStop) return std::nullopt;
        if (seekSeconds > 0) {
            // The target is in time base ticks: with 1/90000, 2 seconds is 180000 ticks past the
            // origin. If the seek fails, play goes on from the start. After a successful one the
            // flush drops decoder state that belongs to the old position.
            const auto target = origin_ + static_cast<std::int64_t>(seekSeconds / timeBase_);
            if (av_seek_frame(format_.get(), stream_, target, AVSEEK_FLAG_BACKWARD) >= 0) avcodec_flush_buffers(codec_.get());
        }
        for (;;) {
            const int read = av_read_frame(format_.get(), packet_.get());
            if (read == AVERROR_EOF) break;
            if (read < 0) return DecodeDamaged;
            const bool send = packet_->stream_index == stream_ && !skippable(sink);
            // Packets of other streams and skipped ones count as sent without error. Since
            // receive() drains the decoder after each packet, it has room for the next.
            const int sent = send ? avcodec_send_packet(codec_.get(), packet_.get()) : 0;
            av_packet_unref(packet_.get());
            // A corrupt packet is passed over and decoding goes on; other errors end it.
            if (sent < 0 && sent != AVERROR_INVALIDDATA) return DecodeDamaged;
            if (const Received got = receive(sink); got != ReceivedMore) return failureOf(got);
        }
        avcodec_send_packet(codec_.get(), nullptr);  // the frames the decoder still holds
        if (const Received got = receive(sink); got != ReceivedMore) return failureOf(got);
        // Reaching the end without one decoded frame is a failure, not an empty video.
        return counts_.decoded ? std::nullopt : std::optional(DecodeDamaged);
    }

    VideoCounts counts() const { return counts_; }

private:
    double seconds(std::int64_t timestamp) const { return double(timestamp - origin_) * timeBase_; }
    double frameLength(std::int64_t duration) const {
        // Without a duration a frame lasts one period of the stream's rate, or 0.04 s (25 frames a
        // second) when that is unknown too.
        if (duration > 0) return double(duration) * timeBase_;
        return rate_ > 0 ? 1 / rate_ : 0.04;
    }

    // A packet no other frame refers to, of a frame the sink would skip: one
    // the container marks so, or an H.264 picture whose slices all say so.
    bool unreferenced() const {
        if (packet_->flags & AV_PKT_FLAG_DISPOSABLE) return true;
        return codec_->codec_id == AV_CODEC_ID_H264 && isUnreferencedH264(packet_->data, std::size_t(packet_->size), h264Lengths_);
    }
    bool skippable(FrameSink& sink) {
        // Without a timestamp the sink cannot be asked, and a key frame is always decoded.
        if (packet_->pts == AV_NOPTS_VALUE || (packet_->flags & AV_PKT_FLAG_KEY) || !unreferenced()) return false;
        const double start = seconds(packet_->pts);
        // Only FrameSkip drops the packet. A FrameStop is not acted on here: the packet is decoded
        // and receive() asks again. So a sink can be asked twice about one frame, and here in
        // decoding order rather than display order.
        const bool skip = sink.wants({start, start + frameLength(packet_->duration)}) == FrameSkip;
        counts_.skipped += skip;
        return skip;
    }

    enum Received { ReceivedMore, ReceivedStop, ReceivedDamaged };
    // A stop by the sink is a normal end, so it maps to no failure.
    static std::optional<DecodeFailure> failureOf(Received got) {
        return got == ReceivedDamaged ? std::optional(DecodeDamaged) : std::nullopt;
    }

    // Every frame the decoder has ready.
    Received receive(FrameSink& sink) {
        for (;;) {
            const int got = avcodec_receive_frame(codec_.get(), frame_.get());
            // EAGAIN means the decoder wants another packet, EOF that it is fully drained; either
            // way the caller carries on.
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return ReceivedMore;
            if (got < 0) return ReceivedDamaged;
            ++counts_.decoded;
            const std::int64_t stamp = frame_->best_effort_timestamp != AV_NOPTS_VALUE ? frame_->best_effort_timestamp : frame_->pts;
            // A frame without any timestamp starts where the previous decoded one ended.
            const double start = stamp != AV_NOPTS_VALUE ? seconds(stamp) : last_;
            const FrameTime time{start, start + frameLength(frame_->pkt_duration)};
            last_ = time.end;
            const FrameNeed need = sink.wants(time);
            if (need == FrameTake) {
                if (!scale()) return ReceivedDamaged;
                // The sink gets a view of rgb_, which the next taken frame overwrites.
                sink.frame({rgb_.data(), width_, height_, std::ptrdiff_t(width_) * 3, imaging::PixelRgb}, time);
            }
            // Released before a stop returns, so every path after wants() leaves frame_ empty for
            // reuse, except a failed scale.
            av_frame_unref(frame_.get());
            if (need == FrameStop) return ReceivedStop;
        }
    }

    bool scale() {
        const AVFrame& f = *frame_;
        // sws_getCachedContext reuses the old context or frees it, so ownership must be released
        // first to avoid a double free. Passing the frame's own size and format lets them change
        // in mid-stream while the output size stays fixed.
        scaler_.reset(sws_getCachedContext(scaler_.release(), f.width, f.height, AVPixelFormat(f.format), width_, height_,
                                           AV_PIX_FMT_RGB24, SWS_AREA, nullptr, nullptr, nullptr));
        if (!scaler_) return false;
        // Full-range input is flagged by AVCOL_RANGE_JPEG and the output is full range (1).
        // Brightness 0 with contrast and saturation 1 << 16, which is 1.0 in 16.16 fixed point,
        // changes nothing else.
        sws_setColorspaceDetails(scaler_.get(), sws_getCoefficients(colorMatrix(f)), f.color_range == AVCOL_RANGE_JPEG,
                                 sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
        rgb_.resize(std::size_t(width_) * height_ * 3);
        std::uint8_t* planes[] = {rgb_.data()};
        const int strides[] = {width_ * 3};
        // sws_scale returns the number of rows written; fewer than the full height is a failure.
        return sws_scale(scaler_.get(), f.data, f.linesize, 0, f.height, planes, strides) == height_;
    }

    std::unique_ptr<AVFormatContext, FormatCloser> format_;
    std::unique_ptr<AVCodecContext, CodecCloser> codec_;
    std::unique_ptr<AVPacket, PacketCloser> packet_;
    std::unique_ptr<AVFrame, FrameCloser> frame_;
    std::unique_ptr<SwsContext, ScaleCloser> scaler_;
    std::vector<std::uint8_t> rgb_;
    int stream_ = -1;
    double timeBase_ = 1;
    std::int64_t origin_ = 0;
    double rate_ = 0;
    int width_ = 0, height_ = 0;
    int h264Lengths_ = 0;
    VideoCounts counts_;
    // End of the latest decoded frame in seconds, whether the sink took it or not.
    double last_ = 0;
};

}  // namespace

std::optional<DecodeFailure> decodeVideoFrames(const std::string& name, double seekSeconds, FrameSink& sink, VideoCounts* counts) {
    VideoReader reader;
    if (const auto failure = reader.open(name)) return failure;
    const auto failure = reader.play(seekSeconds, sink);
    // Counts are filled in even when play fails, but stay untouched when open does.
    if (counts) *counts = reader.counts();
    return failure;
}

}  // namespace moving
