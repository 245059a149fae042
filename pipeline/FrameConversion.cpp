/*
 * Converts frames in sequence, keeping one cell sink and the last shown cells between calls. A
 * frame with a known changed area re-adds only the rows the sink reopens; otherwise the whole
 * image starts the sink again.
 */
#include "pipeline/FrameConversion.h"

#include "pipeline/ImageRows.h"

namespace decode {

FrameConverter::FrameConverter(const imaging::ImportOptions& options, float hold)
    : options_(options), hold_(hold), sink_(options) {}

ConvertedFrame FrameConverter::convert(const imaging::Srgb8Image& image, std::optional<imaging::PixelArea> changed) {
    ConvertedFrame frame;
    if (image.width <= 0 || image.height <= 0) {
        frame.exact.fill(static_cast<std::uint8_t>(imaging::padIndexOf(options_)));
        frame.shown = frame.exact;
        // The sink has not seen this frame, so the next must be summed whole and unheld.
        hasPrevious_ = false;
        return frame;
    }
    // Must come before the reopen test: the old sums fit only the old size.
    if (image.width != width_ || image.height != height_) hasPrevious_ = false;
    width_ = image.width;
    height_ = image.height;
    if (hasPrevious_ && changed) {
        const imaging::CellSums::RowSpan rows = sink_.reopen(*changed);
        handOnRows(image, rows.first, rows.end, sink_);
    } else {
        handOnImage(image, sink_);
    }
    const imaging::CellAverages cells = sink_.averages(imaging::padLinearOf(options_));
    frame.exact = imaging::matchAverages(cells, options_);
    frame.shown = hasPrevious_ ? imaging::matchAverages(cells, options_, {&previous_, hold_, &frame.exact}) : frame.exact;
    // Keeps the shown cells, not the exact ones, as the next hold compares with what was
    // displayed.
    previous_ = frame.shown;
    hasPrevious_ = true;
    return frame;
}

}  // namespace decode
