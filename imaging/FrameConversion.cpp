/*
 * Converts frames in sequence, giving each an exact result that ignores history and a shown one
 * held against the last shown frame. The shown cells are kept as state for the next call, so
 * frames must arrive in playing order.
 */
#include "imaging/FrameConversion.h"

#include <algorithm>

#include "imaging/CellAverages.h"
#include "imaging/SearchedDither.h"
#include "imaging/StableDiffusion.h"

namespace imaging {

FrameConverter::FrameConverter(const ImportOptions& options, float hold)
    : options_(options), hold_(hold), mixes_(mixColors(options.match)) {
    options_.padIndex = std::clamp(options.padIndex, 0, palette::EntryCount - 1);
}

ConvertedFrame FrameConverter::convert(const Srgb8Image& image) {
    const int pad = options_.padIndex;
    ConvertedFrame frame;
    if (image.width <= 0 || image.height <= 0) {
        frame.exact.fill(static_cast<std::uint8_t>(pad));
        frame.shown = frame.exact;
        // The next frame then starts without a hold, even at the old size.
        hasPrevious_ = false;
        return frame;
    }
    if (image.width != width_ || image.height != height_) hasPrevious_ = false;
    width_ = image.width;
    height_ = image.height;
    const CellAverages cells = averageCells(image, fitPicture(image.width, image.height, options_.fit),
                                            mixes_.linear[static_cast<std::size_t>(pad)]);
    const bool diffuse = options_.dither == DitherDiffuse;
    // Made without held cells, so it depends on this frame alone; the held search below reuses it.
    frame.exact = matchAverages(cells, options_);
    if (!hasPrevious_) frame.shown = frame.exact;
    else if (diffuse) frame.shown = diffuseCellsHeld(cells, mixes_, pad, options_.strength, previous_, hold_);
    else if (options_.dither == DitherSearch) frame.shown = searchCellsHeld(cells, mixes_, pad, options_.strength, previous_, hold_, frame.exact);
    else frame.shown = holdCells(cells, mixes_, pad, previous_, hold_);
    // Keeps what was shown, not the exact cells, so a held colour stays the reference for the next
    // frame.
    previous_ = frame.shown;
    hasPrevious_ = true;
    return frame;
}

}  // namespace imaging
