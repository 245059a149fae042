#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "formats/BmpFile.h"
#include "formats/PngFile.h"
#include "tape/PictureTape.h"
#include "files/Writers.h"
#include "model/Picture.h"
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
    for (auto _ : state) benchmark::DoNotOptimize(buildTape(r->picture));
}
BENCHMARK(BM_BuildTape);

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
