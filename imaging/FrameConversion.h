#pragma once

#include "imaging/ConvertPicture.h"
#include "imaging/HoldColors.h"

// The frames of a moving picture to cells, one after another: each frame's
// exact conversion (what convertPicture makes of it alone) and the one shown,
// whose colours are held against the frame shown before.
namespace imaging {

struct ConvertedFrame {
    CellIndices exact;
    CellIndices shown;
};

class FrameConverter {
public:
    FrameConverter(const ImportOptions& options, float hold);

    // The next frame; a frame of another size starts the hold afresh.
    ConvertedFrame convert(const Srgb8Image& image);

private:
    ImportOptions options_;
    float hold_;
    const MixColors& mixes_;
    CellIndices previous_{};
    bool hasPrevious_ = false;
    int width_ = 0, height_ = 0;
};

}  // namespace imaging
