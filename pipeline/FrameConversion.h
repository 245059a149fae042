#pragma once

#include <optional>

#include "imaging/ConvertPicture.h"
#include "imaging/PixelArea.h"
#include "imaging/Srgb8Image.h"
#include "pipeline/CellSink.h"

// The frames of a moving picture to cells, one after another, the way a
// still picture goes: rows into the cell sink, averages to matchAverages.
// Each frame's exact conversion is what a still of the same pixels gets with
// the same options; the one shown has its colours held against the frame
// shown before.
namespace decode {

struct ConvertedFrame {
    imaging::CellIndices exact;
    imaging::CellIndices shown;
};

class FrameConverter {
public:
    FrameConverter(const imaging::ImportOptions& options, float hold);

    // The next frame; a frame of another size starts the hold afresh.
    // `changed`, where the decoder knows it, holds every pixel that differs
    // from the frame converted before: only the cells it touches are summed
    // again, with the same cells as a whole pass.
    ConvertedFrame convert(const imaging::Srgb8Image& image, std::optional<imaging::PixelArea> changed = std::nullopt);

private:
    imaging::ImportOptions options_;
    float hold_;
    CellSink sink_;
    imaging::CellIndices previous_{};
    bool hasPrevious_ = false;
    int width_ = 0, height_ = 0;
};

}  // namespace decode
