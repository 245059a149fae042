#pragma once

#include <optional>
#include <string>

#include "moving/FrameSink.h"
#include "pipeline/DecodeFailure.h"

// The frames of a video file (whatever FFmpeg's libraries read: mp4, mov,
// mkv, webm, avi, ...), one at a time: its best video stream decoded on one
// thread, turned upright by the stream's display matrix, and each frame the
// sink takes scaled by swscale, its colours by the stream's own matrix and
// range, to a small size that still gives every cell at least 8 x 8 pixels
// (at least 256 x 192 with the aspect ratio kept, never enlarged). Frame
// times count from the stream's first frame. Decoding starts at the key
// frame before `seekSeconds`; pictures no other picture refers to are not
// decoded when the sink does not want them.
//
// FFmpeg is loaded only here, when a video is read: the reader is the module
// murava-video.so, opened with dlopen from next to the executable or from
// the installed package's library folder, so a still conversion or the
// window never maps the video libraries.
//
// A clip is damaged when its stream ends before the length or the frame
// count its container declares, the demuxer or the decoder reports an
// error or a concealed picture, or its frames change size; a sink that
// stops (FrameStop) before the fault sees none. A declared size past
// MaxVideoPixels is refused before FFmpeg probes a frame. The libraries'
// log never reaches standard error.
namespace moving {

inline constexpr int VideoMinimumWidth = 256;
inline constexpr int VideoMinimumHeight = 192;
// The largest frame we decode, in pixels: 8K UHD.
inline constexpr long long MaxVideoPixels = 7680LL * 4320;

enum VideoFault {
    VideoFaultNone,
    VideoFaultHeader,     // FFmpeg cannot read the container's header or find its streams
    VideoFaultCut,        // the stream ends at `at` of the `declared` seconds it should have (0: not known)
    VideoFaultCorrupt,    // the demuxer or the decoder reports damage at `at` seconds
    VideoFaultSize,       // a frame at `at` seconds is width x height, the ones before were not
    VideoFaultNoReader,   // the module cannot be loaded (the loader's reason in `reader`)
};

// What the decode did: frames decoded, packets left undecoded because nothing
// refers to them and the sink did not want their frames, and what was wrong.
struct VideoCounts {
    long long decoded = 0;
    long long skipped = 0;
    VideoFault fault = VideoFaultNone;
    double at = 0;
    double declared = 0;
    int width = 0, height = 0;    // VideoFaultSize: the frame's own size
    std::string reader;           // VideoFaultNoReader: why dlopen failed
};

[[nodiscard]] std::optional<DecodeFailure> decodeVideoFrames(const std::string& name, double seekSeconds, FrameSink& sink,
                                                             VideoCounts* counts = nullptr);

// Loads the video module now, as the first video would (once a process;
// loading FFmpeg's libraries adds some 180 MB of address space, 30 MB
// resident). Empty when it is loaded, else why not. For a test or a tool
// that bounds what a decode may add to the process.
std::string loadVideoReader();

// What was wrong, in words for the end of the converter's line ("the clip is
// cut short at 1.6 s of 4 s"); empty for VideoFaultNone.
std::string videoFaultCause(const VideoCounts& counts);

}  // namespace moving
