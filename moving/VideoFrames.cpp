#include "moving/VideoFrames.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>

#include "moving/VideoModule.h"

namespace moving {

namespace {

// The folder of the running program, with its final slash.
std::string programFolder() {
    std::array<char, 4096> path{};
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) return {};
    const std::string program(path.data(), std::size_t(length));
    return program.substr(0, program.rfind('/') + 1);
}

struct LoadedModule {
    VideoEntry entry = nullptr;
    std::string failure;  // why not, when entry is null
};

// Next to the program (the build tree), then where the package puts it
// relative to the program's folder (MURAVA_VIDEO_MODULE, from the install
// folders). Loaded once and kept: FFmpeg is never unloaded.
LoadedModule loadModule() {
    const std::string folder = programFolder();
    LoadedModule loaded;
    for (const std::string& path : {folder + VideoModuleFile, folder + MURAVA_VIDEO_MODULE}) {
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            if (loaded.failure.empty() || access(path.c_str(), F_OK) == 0) loaded.failure = dlerror();
            continue;
        }
        if (auto* entry = reinterpret_cast<VideoEntry>(dlsym(module, VideoEntryName))) return {entry, {}};
        loaded.failure = path + " has no " + VideoEntryName;
        dlclose(module);
    }
    return loaded;
}

const LoadedModule& videoModule() {
    static const LoadedModule module = loadModule();
    return module;
}

// Seconds as people read them: 1.6, 4, 0.04.
std::string secondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", seconds < 1 ? 2 : 1, seconds);
    std::string shown = text;
    while (shown.find('.') != std::string::npos && (shown.back() == '0' || shown.back() == '.')) shown.pop_back();
    return shown;
}

}  // namespace

std::string loadVideoReader() { return videoModule().failure; }

std::optional<DecodeFailure> decodeVideoFrames(const std::string& name, double seekSeconds, FrameSink& sink, VideoCounts* counts) {
    VideoCounts own;
    VideoCounts& report = counts ? *counts : own;
    report = {};
    const LoadedModule& module = videoModule();
    if (!module.entry) {
        report.fault = VideoFaultNoReader;
        report.reader = module.failure;
        return DecodeCannotRead;
    }
    const int failure = module.entry(name.c_str(), seekSeconds, &sink, &report);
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
