// The video module, murava-video.so: the only code that links FFmpeg,
// loaded by moving/VideoFrames.cpp when a video is read.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/parseutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "moving/DisplayMatrix.h"
#include "moving/VideoModule.h"
#include "pipeline/Orientation.h"

namespace moving {

namespace {

// Bytes past the last pixel a scaled frame may be written to (see begin).
constexpr std::size_t ScalerSlack = 256;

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
struct OptionsCloser {
    void operator()(AVDictionary* options) const { av_dict_free(&options); }
};

bool cannotRead(int error) { return error == AVERROR(ENOENT) || error == AVERROR(EACCES) || error == AVERROR(EISDIR); }

// A stream of no known codec: what a container cut short in its index shows.
bool unknownStream(const AVFormatContext& format) {
    for (unsigned k = 0; k < format.nb_streams; ++k)
        if (format.streams[k]->codecpar->codec_id == AV_CODEC_ID_NONE) return true;
    return false;
}

// A declared video size past the limit, read from the container's header
// before FFmpeg probes (and so decodes) anything at that size.
bool declaresTooLarge(const AVFormatContext& format) {
    for (unsigned k = 0; k < format.nb_streams; ++k) {
        const AVCodecParameters& p = *format.streams[k]->codecpar;
        if (p.codec_type == AVMEDIA_TYPE_VIDEO && static_cast<long long>(p.width) * p.height > MaxVideoPixels) return true;
    }
    return false;
}

// swscale's matrix for the frame's colours; a high-definition frame that does not say is taken as BT.709, as players do.
int colorMatrix(const AVFrame& frame) {
    if (frame.colorspace != AVCOL_SPC_UNSPECIFIED) return frame.colorspace;
    return frame.height >= 720 ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
}

// How long the container says the stream is, in seconds from its first
// frame: its frame count at its mean rate (AVI's header, which a cut file
// keeps while FFmpeg guesses the duration from the bytes), or the stream's
// own duration, Matroska's DURATION tag, or the file's.
double declaredSeconds(const AVFormatContext& format, const AVStream& stream, std::int64_t origin) {
    const double counted = stream.nb_frames > 0 && stream.avg_frame_rate.num > 0 && stream.avg_frame_rate.den > 0
                               ? double(stream.nb_frames) / av_q2d(stream.avg_frame_rate) : 0;
    const bool guessed = format.duration_estimation_method == AVFMT_DURATION_FROM_BITRATE;
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0 && !guessed)
        return std::max(counted, double(stream.duration) * av_q2d(stream.time_base));
    if (counted > 0) return counted;
    std::int64_t microseconds = 0;
    if (const AVDictionaryEntry* tag = av_dict_get(stream.metadata, "DURATION", nullptr, 0))
        if (av_parse_time(&microseconds, tag->value, 1) == 0 && microseconds > 0) return double(microseconds) / AV_TIME_BASE;
    // A length FFmpeg guessed from the bit rate (raw streams) declares nothing.
    if (format.duration == AV_NOPTS_VALUE || format.duration <= 0 || format.duration_estimation_method == AVFMT_DURATION_FROM_BITRATE)
        return 0;
    const double start = format.start_time != AV_NOPTS_VALUE ? double(format.start_time) / AV_TIME_BASE : 0;
    return start + double(format.duration) / AV_TIME_BASE - double(origin) * av_q2d(stream.time_base);
}

// Per-stream options for the probe: one thread, and no frame past the limit.
std::vector<AVDictionary*> probeOptions(const AVFormatContext& format) {
    std::vector<AVDictionary*> options(format.nb_streams, nullptr);
    for (AVDictionary*& o : options) {
        av_dict_set(&o, "threads", "1", 0);
        av_dict_set_int(&o, "max_pixels", MaxVideoPixels, 0);
    }
    return options;
}

class VideoReader {
public:
    explicit VideoReader(VideoCounts& counts) : counts_(counts) {}

    std::optional<DecodeFailure> open(const std::string& name) {
        av_log_set_level(AV_LOG_QUIET);
        AVFormatContext* format = nullptr;
        if (const int error = avformat_open_input(&format, name.c_str(), nullptr, nullptr); error < 0)
            return cannotRead(error) ? std::optional(DecodeCannotRead) : fault(VideoFaultHeader, 0);
        format_.reset(format);
        if (declaresTooLarge(*format)) return DecodeTooLarge;
        std::vector<AVDictionary*> options = probeOptions(*format);
        const int probed = avformat_find_stream_info(format, options.data());
        for (AVDictionary*& o : options) av_dict_free(&o);
        // A container cut short before its index holds no streams at all.
        if (probed < 0 || format->nb_streams == 0) return fault(VideoFaultHeader, 0);
        if (declaresTooLarge(*format)) return DecodeTooLarge;
        const AVCodec* decoder = nullptr;
        stream_ = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (stream_ < 0 || !decoder)
            return stream_ == AVERROR_DECODER_NOT_FOUND || unknownStream(*format) ? fault(VideoFaultHeader, 0) : std::optional(DecodeNotPicture);
        return openDecoder(*format->streams[stream_], *decoder);
    }

    std::optional<DecodeFailure> play(double seekSeconds, FrameSink& sink) {
        sink_ = &sink;
        if (seekSeconds > 0) {
            const auto target = origin_ + static_cast<std::int64_t>(seekSeconds / timeBase_);
            if (av_seek_frame(format_.get(), stream_, target, AVSEEK_FLAG_BACKWARD) >= 0) avcodec_flush_buffers(codec_.get());
        }
        for (;;) {
            const int read = av_read_frame(format_.get(), packet_.get());
            if (read == AVERROR_EOF) break;
            if (read < 0) return fault(atFileEnd() ? cut() : VideoFaultCorrupt, readEnd_);
            const bool ours = packet_->stream_index == stream_;
            const Received sent = ours ? send() : ReceivedMore;
            av_packet_unref(packet_.get());
            if (sent != ReceivedMore) return outcome(sent);
            if (const Received got = receive(); got != ReceivedMore) return outcome(got);
        }
        avcodec_send_packet(codec_.get(), nullptr);  // the frames the decoder still holds
        if (const Received got = receive(); got != ReceivedMore) return outcome(got);
        counts_.skipped = std::max(0LL, sent_ - counts_.decoded);
        if (!counts_.decoded) return fault(declaredSeconds_ > 0 ? cut() : VideoFaultHeader, readEnd_);  // no frame at all
        return cutShort();
    }

private:
    std::optional<DecodeFailure> openDecoder(const AVStream& stream, const AVCodec& decoder) {
        codec_.reset(avcodec_alloc_context3(&decoder));
        if (!codec_ || avcodec_parameters_to_context(codec_.get(), stream.codecpar) < 0) return fault(VideoFaultHeader, 0);
        codec_->thread_count = 1;
        codec_->max_pixels = MaxVideoPixels;
        if (codec_->width <= 0 || codec_->height <= 0) return fault(VideoFaultHeader, 0);
        if (avcodec_open2(codec_.get(), &decoder, nullptr) < 0) return fault(VideoFaultHeader, 0);
        timeBase_ = av_q2d(stream.time_base);
        origin_ = stream.start_time != AV_NOPTS_VALUE ? stream.start_time : 0;
        const AVRational rate = stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
        rate_ = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
        declaredSeconds_ = declaredSeconds(*format_, stream, origin_);
        orientation_ = orientationOfDisplayMatrix(
            reinterpret_cast<const std::int32_t*>(av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr)));
        packet_.reset(av_packet_alloc());
        frame_.reset(av_frame_alloc());
        if (!packet_ || !frame_) return DecodeTooLarge;
        return std::nullopt;
    }

    enum Received { ReceivedMore, ReceivedStop, ReceivedFault };
    std::optional<DecodeFailure> outcome(Received got) const {
        return got == ReceivedFault ? std::optional(DecodeDamaged) : std::nullopt;
    }
    Received faulted(VideoFault fault, double at) {
        counts_.fault = fault;
        counts_.at = at;
        return ReceivedFault;
    }
    std::optional<DecodeFailure> fault(VideoFault fault, double at) { return outcome(faulted(fault, at)); }

    // A packet cut off by the end of the file, or a read that ran into it.
    bool atFileEnd() const {
        const std::int64_t size = avio_size(format_->pb);
        return avio_feof(format_->pb) || (size > 0 && avio_tell(format_->pb) >= size);
    }
    VideoFault cut() {
        counts_.declared = declaredSeconds_;
        return VideoFaultCut;
    }

    // The stream ended: short of the length its container declares (its frame
    // count among it) by more than two frames and a tenth of a second is a
    // cut. Packets are not counted against the frame count, which may hold
    // frames a demuxer does not hand on (an edit list's dropped samples,
    // empty chunks of dropped frames).
    std::optional<DecodeFailure> cutShort() {
        const double frame = rate_ > 0 ? 1 / rate_ : 0.04;
        if (declaredSeconds_ > 0 && readEnd_ < declaredSeconds_ - (2 * frame + 0.1)) {
            counts_.declared = declaredSeconds_;
            return fault(VideoFaultCut, readEnd_);
        }
        return std::nullopt;
    }

    double seconds(std::int64_t timestamp) const { return double(timestamp - origin_) * timeBase_; }
    double frameLength(std::int64_t duration) const {
        if (duration > 0) return double(duration) * timeBase_;
        return rate_ > 0 ? 1 / rate_ : 0.04;
    }

    // One packet of our stream to the decoder. Once the clip has begun, a
    // picture whose frame the sink would skip is decoded only if another
    // refers to it (AVDISCARD_NONREF).
    Received send() {
        const std::int64_t stamp = packet_->pts != AV_NOPTS_VALUE ? packet_->pts : packet_->dts;
        if (stamp != AV_NOPTS_VALUE) readEnd_ = std::max(readEnd_, seconds(stamp) + frameLength(packet_->duration));
        if (packet_->flags & AV_PKT_FLAG_CORRUPT) return faulted(atFileEnd() ? cut() : VideoFaultCorrupt, readEnd_);
        codec_->skip_frame = skippable() ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
        const int sent = avcodec_send_packet(codec_.get(), packet_.get());
        ++sent_;
        if (sent < 0 && sent != AVERROR(EAGAIN)) return faulted(atFileEnd() ? cut() : VideoFaultCorrupt, readEnd_);
        return ReceivedMore;
    }
    bool skippable() const {
        if (!begun_ || packet_->pts == AV_NOPTS_VALUE || (packet_->flags & AV_PKT_FLAG_KEY)) return false;
        const double start = seconds(packet_->pts);
        return sink_->wants({start, start + frameLength(packet_->duration)}) == FrameSkip;
    }

    // Every frame the decoder has ready.
    Received receive() {
        for (;;) {
            const int got = avcodec_receive_frame(codec_.get(), frame_.get());
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return ReceivedMore;
            if (got < 0) return faulted(VideoFaultCorrupt, last_);
            const Received handled = handle();
            av_frame_unref(frame_.get());
            if (handled != ReceivedMore) return handled;
        }
    }

    Received handle() {
        ++counts_.decoded;
        const AVFrame& f = *frame_;
        const std::int64_t stamp = f.best_effort_timestamp != AV_NOPTS_VALUE ? f.best_effort_timestamp : f.pts;
        const double start = stamp != AV_NOPTS_VALUE ? seconds(stamp) : last_;
        const FrameTime time{start, start + frameLength(f.pkt_duration)};
        last_ = time.end;
        if (f.decode_error_flags || (f.flags & AV_FRAME_FLAG_CORRUPT)) return faulted(VideoFaultCorrupt, start);
        if (!begun_) {
            if (const Received began = begin(f); began != ReceivedMore) return began;
        } else if (f.width != storedWidth_ || f.height != storedHeight_) {
            counts_.width = f.width, counts_.height = f.height;
            return faulted(VideoFaultSize, start);
        }
        const FrameNeed need = sink_->wants(time);
        if (need == FrameTake) {
            if (!scale()) return faulted(VideoFaultCorrupt, start);
            sink_->frame({upright_.data(), width_, height_, std::ptrdiff_t(width_) * 3, imaging::PixelRgb}, time);
        }
        return need == FrameStop ? ReceivedStop : ReceivedMore;
    }

    // The clip takes the size of its first decoded frame (whatever its
    // container said), turned upright, pixel aspect applied, shrunk until one
    // side reaches its minimum.
    Received begin(const AVFrame& f) {
        begun_ = true;
        storedWidth_ = f.width, storedHeight_ = f.height;
        const AVRational pixelAspect = av_guess_sample_aspect_ratio(format_.get(), format_->streams[stream_], frame_.get());
        const double aspect = pixelAspect.num > 0 && pixelAspect.den > 0 ? av_q2d(pixelAspect) : 1.0;
        const bool swapped = decode::swapsSides(orientation_);
        const double width = swapped ? f.height : f.width * aspect, height = swapped ? f.width * aspect : f.height;
        const double scale = std::min(1.0, std::max(VideoMinimumWidth / width, VideoMinimumHeight / height));
        width_ = std::max(1, int(std::lround(width * scale)));
        height_ = std::max(1, int(std::lround(height * scale)));
        // swscale's packed-RGB writers work in runs of 8 or 16 pixels and may
        // write past the last pixel of the last row: room for that run.
        rgb_.resize(std::size_t(width_) * height_ * 3 + ScalerSlack);
        upright_.resize(rgb_.size());
        return sink_->begin({width_, height_, rate_}) == FrameStop ? ReceivedStop : ReceivedMore;
    }

    // The frame scaled in its stored orientation, then turned upright.
    bool scale() {
        const AVFrame& f = *frame_;
        const bool swapped = decode::swapsSides(orientation_);
        const int storedWidth = swapped ? height_ : width_, storedHeight = swapped ? width_ : height_;
        scaler_.reset(sws_getCachedContext(scaler_.release(), f.width, f.height, AVPixelFormat(f.format), storedWidth, storedHeight,
                                           AV_PIX_FMT_RGB24, SWS_AREA, nullptr, nullptr, nullptr));
        if (!scaler_) return false;
        sws_setColorspaceDetails(scaler_.get(), sws_getCoefficients(colorMatrix(f)), f.color_range == AVCOL_RANGE_JPEG,
                                 sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
        std::uint8_t* planes[] = {rgb_.data()};
        const int strides[] = {storedWidth * 3};
        if (sws_scale(scaler_.get(), f.data, f.linesize, 0, f.height, planes, strides) != storedHeight) return false;
        turnUpright(storedWidth, storedHeight);
        return true;
    }

    void turnUpright(int storedWidth, int storedHeight) {
        if (orientation_ == 1) {
            upright_.swap(rgb_);
            return;
        }
        const decode::PictureSize stored{storedWidth, storedHeight};
        for (int y = 0; y < storedHeight; ++y)
            for (int x = 0; x < storedWidth; ++x) {
                const decode::PixelAt to = decode::uprightPixel({x, y}, stored, orientation_);
                std::copy_n(&rgb_[(std::size_t(y) * storedWidth + x) * 3], 3, &upright_[(std::size_t(to.y) * width_ + to.x) * 3]);
            }
    }

    VideoCounts& counts_;
    FrameSink* sink_ = nullptr;
    std::unique_ptr<AVFormatContext, FormatCloser> format_;
    std::unique_ptr<AVCodecContext, CodecCloser> codec_;
    std::unique_ptr<AVPacket, PacketCloser> packet_;
    std::unique_ptr<AVFrame, FrameCloser> frame_;
    std::unique_ptr<SwsContext, ScaleCloser> scaler_;
    std::vector<std::uint8_t> rgb_, upright_;
    int stream_ = -1;
    double timeBase_ = 1;
    std::int64_t origin_ = 0;
    double rate_ = 0;
    int orientation_ = 1;
    double declaredSeconds_ = 0;
    bool begun_ = false;
    int storedWidth_ = 0, storedHeight_ = 0;
    int width_ = 0, height_ = 0;
    long long sent_ = 0;
    double readEnd_ = 0;  // the end of the last packet read, in seconds
    double last_ = 0;
};

int decodeVideo(const char* name, double seekSeconds, FrameSink* sink, VideoCounts* counts) {
    VideoReader reader(*counts);
    try {
        std::optional<DecodeFailure> failure = reader.open(name);
        if (!failure) failure = reader.play(seekSeconds, *sink);
        return failure ? int(*failure) : -1;
    } catch (const std::bad_alloc&) {
        return DecodeTooLarge;
    }
}

}  // namespace

}  // namespace moving

extern "C" __attribute__((visibility("default"))) int muravaDecodeVideo1(const char* name, double seekSeconds,
                                                                          moving::FrameSink* sink, moving::VideoCounts* counts) {
    return moving::decodeVideo(name, seekSeconds, sink, counts);
}
