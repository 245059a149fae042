#pragma once

#include <vector>

#include "imaging/CellSums.h"
#include "imaging/ConvertPicture.h"
#include "imaging/LinearSamples.h"
#include "imaging/PixelReaders.h"
#include "pipeline/RowSink.h"

// The import's own sink, the one way from rows to cell averages: every row
// a decoder hands on (or a picture in memory, ImageRows.h) goes straight into
// the cell sums of the upright picture, placed by the fit and read with the
// adjustments, so no picture is held. Samples become linear light through
// imaging/LinearSamples. A sink may take one picture after another.
namespace decode {

class CellSink : public RowSink {
public:
    // Placed and read with the options, whose cells() it then gives.
    explicit CellSink(const imaging::ImportOptions& options) : options_(options) {}
    explicit CellSink(imaging::FitMode fit, const imaging::Adjustments& adjustments = {})
        : CellSink(imaging::ImportOptions{fit, 0, imaging::MatchScreen, imaging::DitherNone, 1, adjustments}) {}
    void begin(const PictureShape& shape) override;
    void row(int y, const RowSamples& row) override;

    // After a whole picture, the next of the same shape where only `changed`
    // (in stored pixels) differs: the rows to hand on again (imaging::CellSums::reopen).
    imaging::CellSums::RowSpan reopen(const imaging::PixelArea& changed) { return sums_.reopen(changed); }

    // Every row of the shape has come.
    bool complete() const { return begun_ && rows_ == shape_.height; }
    imaging::CellAverages averages(imaging::LinearRgb padLinear) const {
        return sums_.averages(padLinear, options_.adjustments.saturation);
    }
    // The picture's cells with the options given (matchAverages).
    imaging::CellIndices cells() const {
        return imaging::matchAverages(averages(imaging::padLinearOf(options_)), options_);
    }

private:
    const imaging::IndexedTable& tableOf(const RowSamples& row);

    imaging::ImportOptions options_;
    PictureShape shape_;
    bool begun_ = false;
    int rows_ = 0;
    imaging::CellSums sums_;
    imaging::LinearTable8 table8_{};
    std::vector<float> table16_;  // built at the first 16-bit row
    imaging::SampleTransfer tableTransfer_;  // what the tables were built for
    bool tablesBuilt_ = false;
    imaging::IndexedTable indexed_;
    const std::uint32_t* indexedColors_ = nullptr;  // what indexed_ was built from
    int indexedCount_ = -1;
};

}  // namespace decode
