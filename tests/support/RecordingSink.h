#pragma once

// The frames of a moving picture as a decoder hands them on, each kept as a
// copy (0xRRGGBBAA per pixel), with the display times offered.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "imaging/Srgb8Image.h"
#include "moving/FrameSink.h"

struct SeenFrame {
    moving::FrameTime time;
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgba;  // 0xRRGGBBAA per pixel
};

// Takes every frame (or those `take` picks) and keeps a copy of each.
class RecordingSink : public moving::FrameSink {
public:
    moving::ClipInfo info;
    std::vector<SeenFrame> frames;
    std::vector<moving::FrameTime> offered;
    bool (*take)(moving::FrameTime) = [](moving::FrameTime) { return true; };
    int stopAfter = 1 << 30;

    moving::FrameNeed begin(const moving::ClipInfo& clip) override {
        info = clip;
        return moving::FrameTake;
    }
    moving::FrameNeed wants(moving::FrameTime time) override {
        if (int(frames.size()) >= stopAfter) return moving::FrameStop;
        offered.push_back(time);
        return take(time) ? moving::FrameTake : moving::FrameSkip;
    }
    void frame(const imaging::Srgb8Image& image, moving::FrameTime time) override {
        SeenFrame seen{time, image.width, image.height, {}};
        const imaging::ChannelOffsets o = imaging::channelOffsets(image.layout);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const std::uint8_t* p = image.pixels + y * image.stride + x * o.bytesPerPixel;
                seen.rgba.push_back(std::uint32_t(p[o.red]) << 24 | p[o.green] << 16 | p[o.blue] << 8 | (o.alpha < 0 ? 0xFF : p[o.alpha]));
            }
        frames.push_back(std::move(seen));
    }
};

inline std::uint32_t opaque(std::uint32_t rgb) { return rgb << 8 | 0xFF; }
inline constexpr std::uint32_t Clear = 0;  // transparent black, where nothing was drawn

inline std::uint32_t at(const SeenFrame& f, int x, int y) { return f.rgba[std::size_t(y) * f.width + x]; }
