// Picture import: the conversion of decoded pixels to 768 indices, against
// one plain copy of the same 4000 x 3000 buffer.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "RatioReporter.h"
#include "imaging/ConvertPicture.h"
#include "pipeline/PictureCells.h"
#include "pipeline/PreviewSink.h"

namespace {

constexpr int Width = 4000;
constexpr int Height = 3000;

// A smooth colour sweep with some noise, as a photograph might be.
std::vector<std::uint8_t> pictureBytes(int bytesPerPixel) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(Width) * Height * bytesPerPixel);
    std::mt19937 random(1);
    std::uint8_t* p = bytes.data();
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x, p += bytesPerPixel) {
            const int noise = static_cast<int>(random() % 16);
            p[0] = static_cast<std::uint8_t>((x * 255 / Width + noise) & 0xFF);
            if (bytesPerPixel == 1) continue;
            p[1] = static_cast<std::uint8_t>((y * 255 / Height + noise) & 0xFF);
            p[2] = static_cast<std::uint8_t>(((x + y) * 127 / Height) & 0xFF);
            if (bytesPerPixel == 4) p[3] = 255;
        }
    return bytes;
}

// A palette picture's table: 256 colours, some of them partly transparent.
const std::array<std::uint32_t, 256>& colorTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        std::mt19937 random(2);
        for (auto& c : t) c = static_cast<std::uint32_t>(random()) | (random() % 4 ? 0xFF000000u : 0u);
        return t;
    }();
    return table;
}

imaging::Srgb8Image viewOf(const std::vector<std::uint8_t>& bytes, imaging::PixelLayout layout) {
    const int bpp = imaging::channelOffsets(layout).bytesPerPixel;
    return {bytes.data(), Width, Height, static_cast<std::ptrdiff_t>(Width) * bpp, layout, colorTable().data(), 256};
}

// The yardstick: one copy of the 8-bit RGB buffer.
void BM_CopyPicture(benchmark::State& state) {
    const auto from = pictureBytes(3);
    std::vector<std::uint8_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyPicture);

void BM_ConvertPicture(benchmark::State& state, imaging::PixelLayout layout, imaging::FitMode fit, imaging::DitherMode dither) {
    const int bpp = imaging::channelOffsets(layout).bytesPerPixel;
    const auto bytes = pictureBytes(bpp);
    imaging::ImportOptions options;
    options.fit = fit;
    options.dither = dither;
    for (auto _ : state) benchmark::DoNotOptimize(decode::convertPicture(viewOf(bytes, layout), options));
}
BENCHMARK_CAPTURE(BM_ConvertPicture, RgbCrop, imaging::PixelRgb, imaging::FitCrop, imaging::DitherNone);
BENCHMARK_CAPTURE(BM_ConvertPicture, RgbStretchDiffuse, imaging::PixelRgb, imaging::FitStretch, imaging::DitherDiffuse);
BENCHMARK_CAPTURE(BM_ConvertPicture, BgrxPad, imaging::PixelBgrx, imaging::FitPad, imaging::DitherNone);
BENCHMARK_CAPTURE(BM_ConvertPicture, RgbaCrop, imaging::PixelRgba, imaging::FitCrop, imaging::DitherNone);
BENCHMARK_CAPTURE(BM_ConvertPicture, GreyCrop, imaging::PixelGrey, imaging::FitCrop, imaging::DitherNone);
BENCHMARK_CAPTURE(BM_ConvertPicture, PaletteCrop, imaging::PixelIndexed, imaging::FitCrop, imaging::DitherNone);

// Every adjustment away from neutral: the per-channel ones fold into the
// decode table, saturation works once per cell, so this should cost what
// the neutral conversion costs.
void BM_ConvertAdjusted(benchmark::State& state) {
    const auto bytes = pictureBytes(3);
    imaging::ImportOptions options;
    options.adjustments = {0.1f, 1.3f, 1.2f, 1.5f};
    for (auto _ : state) benchmark::DoNotOptimize(decode::convertPicture(viewOf(bytes, imaging::PixelRgb), options));
}
BENCHMARK(BM_ConvertAdjusted);

// The import dialog: the copy it reduces once when it opens, and what each
// change of a choice then costs (the previews' conversion of that copy).
void BM_DialogReducedCopy(benchmark::State& state) {
    const auto bytes = pictureBytes(3);
    for (auto _ : state) benchmark::DoNotOptimize(decode::reducedCopyOf(viewOf(bytes, imaging::PixelRgb)));
}
BENCHMARK(BM_DialogReducedCopy);

void BM_DialogPreviewChange(benchmark::State& state) {
    const auto bytes = pictureBytes(3);
    const imaging::ReducedCopy copy = decode::reducedCopyOf(viewOf(bytes, imaging::PixelRgb));
    imaging::ImportOptions options;
    options.dither = imaging::DitherDiffuse;
    options.adjustments.gamma = 1.4f;
    for (auto _ : state) benchmark::DoNotOptimize(decode::convertPicture(copy.view(), options));
}
BENCHMARK(BM_DialogPreviewChange);

// The same with the searched dither (goal: at most 30 ms).
void BM_DialogPreviewChangeSearch(benchmark::State& state) {
    const auto bytes = pictureBytes(3);
    const imaging::ReducedCopy copy = decode::reducedCopyOf(viewOf(bytes, imaging::PixelRgb));
    imaging::ImportOptions options;
    options.dither = imaging::DitherSearch;
    options.adjustments.gamma = 1.4f;
    for (auto _ : state) benchmark::DoNotOptimize(decode::convertPicture(copy.view(), options));
}
BENCHMARK(BM_DialogPreviewChangeSearch)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runWithRatios(argc, argv, "BM_CopyPicture"); }
