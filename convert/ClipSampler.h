#pragma once

#include "convert/TapeFrames.h"
#include "moving/FrameSink.h"
#include "pipeline/FrameConversion.h"

// A moving picture sampled on the tape's own clock: tape frame i shows the
// source frame on display at start + i / fps. Each source frame that some
// tape frame shows is converted once, and its cells go to as many tape
// frames as show it; the others are skipped (their pixels never made).
// Sampling stops as soon as no tape could hold the frames: a clip whose
// length the file tells is counted before any frame is decoded, and a frame
// on display for hours is counted, not repeated.
struct ClipCut {
    double start = 0;      // seconds into the clip
    double duration = -1;  // seconds from start; < 0: to the end
};

class ClipSampler : public moving::FrameSink {
public:
    // fps 0: the clip's own rate, rounded to a whole number 1..50 (10 when it has none).
    ClipSampler(int fps, ClipCut cut, decode::FrameConverter& converter, TapeFrames& out);

    moving::FrameNeed begin(const moving::ClipInfo& info) override;
    moving::FrameNeed wants(moving::FrameTime time) override;
    void frame(const imaging::Srgb8Image& image, moving::FrameTime time) override;

    int framesPerSecond() const { return fps_; }
    long long framesMade() const { return made_; }

private:
    double tapeTime(long long i) const { return cut_.start + static_cast<double>(i) / fps_; }
    long long framesBefore(double seconds) const;
    bool done() const;
    moving::FrameNeed stop();

    int fps_;
    ClipCut cut_;
    decode::FrameConverter& converter_;
    TapeFrames& out_;
    long long made_ = 0;
    long long length_ = -1;  // the tape frames of the whole clip, when the file tells its length
    std::size_t before_ = 0;  // the tape frames of the INPUTs before this one
};
