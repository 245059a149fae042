/*
 * Forwards video decoding to a module loaded at run time and turns its fault record into words.
 * The first call to either the loader or the decoder loads the module; both then share that one
 * result. A decode passes the sink and the counts through the module's entry point, and
 * videoFaultCause later reads the same counts.
 */
#include "moving/VideoFrames.h"

#include <cmath>
#include <cstdio>

#include "modules/ModuleLoader.h"
#include "moving/VideoModule.h"

namespace moving {

namespace {

// Loaded once and kept: FFmpeg is never unloaded.
const modules::LoadedModule& videoModule() {
    // A failed load is kept too: later calls report the same reason and do not try again.
    static const modules::LoadedModule module = modules::loadModule(VideoModuleFile, VideoEntryName);
    return module;
}

// Seconds as people read them: 1.6, 4, 0.04.
std::string secondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", seconds < 1 ? 2 : 1, seconds);
    // Trimming stops once the point is gone, so 10 goes from "10.0" to "10" and keeps its own
    // zero.
    std::string shown = text;
    while (shown.find('.') != std::string::npos && (shown.back() == '0' || shown.back() == '.')) shown.pop_back();
    return shown;
}

}  // namespace

std::string loadVideoReader() { return videoModule().failure; }

std::optional<DecodeFailure> decodeVideoFrames(const std::string& name, double seekSeconds, FrameSink& sink, VideoCounts* counts) {
    VideoCounts own;
    VideoCounts& report = counts ? *counts : own;
    // Clears what an earlier decode left in a reused record, so an old fault is not reported
    // again.
    report = {};
    const modules::LoadedModule& module = videoModule();
    if (!module.entry) {
        report.fault = VideoFaultNoReader;
        report.reader = module.failure;
        return DecodeCannotRead;
    }
    const int failure = reinterpret_cast<VideoEntry>(module.entry)(name.c_str(), seekSeconds, &sink, &report);
    // Success is negative, so a DecodeFailure of value 0 would still count as a failure.
    if (failure < 0) return std::nullopt;
    return DecodeFailure(failure);
}

std::string videoFaultCause(const VideoCounts& counts) {
    switch (counts.fault) {
    case VideoFaultCut:
        if (counts.declared <= 0) return "the clip is cut short at " + secondsText(counts.at) + " s";
        return "the clip is cut short at " + secondsText(counts.at) + " s of " + secondsText(counts.declared) + " s";
    case VideoFaultHeader: return "its header cannot be read";
    case VideoFaultCorrupt: return "the stream is damaged at " + secondsText(counts.at) + " s";
    case VideoFaultSize:
        return "the frame at " + secondsText(counts.at) + " s is " + std::to_string(counts.width) + " x " +
               std::to_string(counts.height) + ", unlike the ones before it";
    case VideoFaultNoReader: return "the video reader cannot be loaded: " + counts.reader;
    case VideoFaultNone: break;
    }
    return {};
}

}  // namespace moving
