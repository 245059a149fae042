#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "forms/Atr.h"
#include "forms/Bmp.h"
#include "forms/FormFunctions.h"
#include "forms/Png.h"
#include "forms/Tap.h"
#include "model/Picture.h"
#include "tape/AnimationTape.h"
#include "tape/PictureTape.h"
#include "view/Renderer.h"

namespace {

struct Rendered {
    Picture picture;
    Renderer renderer{picture};
    explicit Rendered(ViewMode mode) {
        for (int i = 0; i < 768; ++i) picture.plotCell(i % 32, i / 32, (i * 7) % 72);
        renderer.viewMode = mode;
        renderer.redrawView();
    }
};

// Encoding only: the file system's time is not ours to measure.
void BM_EncodePng(benchmark::State& state, ViewMode mode) {
    auto r = std::make_unique<Rendered>(mode);
    for (auto _ : state) benchmark::DoNotOptimize(encodePng(r->renderer.renderImage()));
}
BENCHMARK_CAPTURE(BM_EncodePng, Indexed, ViewIndexed);
BENCHMARK_CAPTURE(BM_EncodePng, Zx, ViewZx);

void BM_EncodeBmp(benchmark::State& state) {
    auto r = std::make_unique<Rendered>(ViewZx);
    for (auto _ : state) benchmark::DoNotOptimize(encodeBmp(r->renderer.renderImage()));
}
BENCHMARK(BM_EncodeBmp);

void BM_BuildTape(benchmark::State& state) {
    auto r = std::make_unique<Rendered>(ViewIndexed);
    for (auto _ : state) benchmark::DoNotOptimize(tapBytes(pictureTape(r->picture)));
}
BENCHMARK(BM_BuildTape);

// A picture's attribute bytes, each an entry of the whole palette, decoded
// into the picture: what every frame of an animation goes through.
void BM_DecodeAttributes(benchmark::State& state) {
    auto picture = std::make_unique<Picture>();
    CellBytes bytes{};
    for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = palette::attributeOf(static_cast<int>(k % 72));
    for (auto _ : state) {
        decodeAttributes(*picture, bytes);
        benchmark::DoNotOptimize(picture->cells.data());
    }
}
BENCHMARK(BM_DecodeAttributes);

// 1000 frames that each change a few cells, laid out as one tape.
void BM_BuildAnimationTape(benchmark::State& state) {
    std::vector<CellBytes> frames(1000);
    for (std::size_t f = 0; f < frames.size(); ++f) {
        for (std::size_t k = 0; k < zx::CellCount; ++k) frames[f][k] = palette::attributeOf(static_cast<int>(36 + k % 36));
        for (std::size_t k = 0; k < 3; ++k) frames[f][(f * 7 + k * 31) % zx::CellCount] = palette::attributeOf(static_cast<int>((f + k) % 72));
    }
    for (auto _ : state) benchmark::DoNotOptimize(buildAnimationTape(frames, {}));
}
BENCHMARK(BM_BuildAnimationTape);

// The whole save: encoding, the temporary file and its replacing the target.
void BM_SaveFile(benchmark::State& state, SaveFunction write, const char* ext) {
    auto r = std::make_unique<Rendered>(ViewZx);
    const std::string name = (std::filesystem::temp_directory_path() / "murava-bench.").string() + ext;
    for (auto _ : state)
        if (!write({r->picture, r->renderer.renderImage()}, name)) state.SkipWithError("cannot write");
    std::filesystem::remove(name);
}
BENCHMARK_CAPTURE(BM_SaveFile, Png, savePngFile, "png");
BENCHMARK_CAPTURE(BM_SaveFile, Tap, saveTapeFile, "tap");

}  // namespace
