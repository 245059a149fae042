#pragma once

#include <vector>

#include "moving/FrameSink.h"
#include "formats/PictureCodec.h"
#include "decode/FrameConversion.h"

// A moving picture sampled on the tape's own clock: tape frame i shows the
// source frame on display at start + i / fps. Each source frame that some
// tape frame shows is converted once, and its cells go to as many tape
// frames as show it; the others are skipped (their pixels never made).
struct ClipCut {
    double start = 0;      // seconds into the clip
    double duration = -1;  // seconds from start; < 0: to the end
};

// The cells of the tape's frames: as shown, and as each frame converts alone
// (kept only when asked: --fit-memory and --report measure against them).
struct TapeFrames {
    std::vector<CellBytes> shown;
    std::vector<CellBytes> exact;
    bool keepExact = true;

    void add(const CellBytes& shownCells, const CellBytes& exactCells) {
        shown.push_back(shownCells);
        if (keepExact) exact.push_back(exactCells);
    }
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
    bool done() const;

    int fps_;
    ClipCut cut_;
    decode::FrameConverter& converter_;
    TapeFrames& out_;
    long long made_ = 0;
};
