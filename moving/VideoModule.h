#pragma once

#include "moving/VideoFrames.h"

// The one entry point of the video module (murava-video.so, which alone links
// FFmpeg), looked up by name after dlopen. The name carries the version of
// this interface: a module of another build is not mistaken for this one.
namespace moving {

inline constexpr char VideoModuleFile[] = "murava-video.so";
inline constexpr char VideoEntryName[] = "muravaDecodeVideo1";

// Returns -1 when the clip was read, else the DecodeFailure. `counts` is
// never null. Exceptions thrown by the sink pass through.
using VideoEntry = int (*)(const char* name, double seekSeconds, FrameSink* sink, VideoCounts* counts);

}  // namespace moving
