#pragma once

// What every picture decoder's libFuzzer target checks: any bytes give a
// failure, or one begin and then every row exactly once, in order, with
// samples that may be read to the row's end.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "FuzzCheck.h"
#include "pipeline/DecodeRequest.h"
#include "pipeline/RowSink.h"

namespace fuzzing {

inline std::size_t bytesPerPixel(decode::SampleLayout layout) {
    switch (layout) {
    case decode::SamplesGrey8: case decode::SamplesIndexed8: return 1;
    case decode::SamplesGreyAlpha8: return 2;
    case decode::SamplesRgb8: case decode::SamplesBgr8: return 3;
    case decode::SamplesRgba8: case decode::SamplesGreyAlpha16: return 4;
    case decode::SamplesRgbx8: case decode::SamplesBgrx8: case decode::SamplesBgra8: return 4;
    case decode::SamplesGrey16: return 2;
    case decode::SamplesRgb16: return 6;
    case decode::SamplesRgba16: return 8;
    }
    return 8;
}

class CheckingSink : public decode::RowSink {
public:
    void begin(const decode::PictureShape& shape) override {
        check(begins++ == 0);
        check(shape.width > 0 && shape.height > 0);
        check(shape.orientation >= 1 && shape.orientation <= 8);
        shape_ = shape;
    }
    void row(int y, const decode::RowSamples& row) override {
        check(begins == 1 && y == rows++ && y < shape_.height);
        // Every byte of the row is read, so the sanitizers see a short or unfilled one.
        const auto* bytes = static_cast<const std::uint8_t*>(row.samples);
        unsigned sum = 0;
        for (std::size_t i = 0; i < bytesPerPixel(row.layout) * static_cast<std::size_t>(shape_.width); ++i) sum += bytes[i];
        if (row.layout == decode::SamplesIndexed8) {
            check(row.colors != nullptr && row.colorCount >= 0 && row.colorCount <= 256);
            for (int x = 0; x < shape_.width; ++x)
                if (bytes[x] < row.colorCount) sum += row.colors[bytes[x]];
        }
        if (sum == 1) ++ones;  // keeps the reads
    }
    int begins = 0;
    int rows = 0;
    int ones = 0;
    decode::PictureShape shape_;
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

template <typename Decoder>
int fuzzDecoder(Decoder decoder, const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::unique_ptr<std::FILE, FileCloser> file(fmemopen(const_cast<std::uint8_t*>(data), size, "rb"));
    if (!file) return 0;
    decode::DecodeRequest request;
    request.maxPixels = 4'000'000;
    request.maxLibraryBytes = 64'000'000;
    CheckingSink sink;
    const auto failure = decoder(file.get(), request, sink);
    if (!failure) check(sink.begins == 1 && sink.rows == sink.shape_.height);
    return 0;
}

}  // namespace fuzzing
