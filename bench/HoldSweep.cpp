// How the hold margin trades stillness against fidelity, on clips of a
// synthetic photograph:
//   murava_hold_sweep
// For each margin: the cells changed per frame (mean, in per cent) of the
// still photograph repeated 100 times with independent noise of +-3 sRGB
// levels, and the mean OKLab error of a slow pan (1 pixel a frame, 100
// frames) against the per-frame optimum's, without and with diffusion
// (diffusion's error judged as seen slightly out of focus, blurCells).
#include <cmath>
#include <cstdio>
#include <random>

#include "SyntheticPhoto.h"
#include "imaging/CellBlur.h"
#include "pipeline/FrameConversion.h"
#include "pipeline/PictureCells.h"

using namespace imaging;

namespace {

double changedPercent(const ImportOptions& options, float hold) {
    const SyntheticPhoto photo(256, 192);
    std::mt19937 random(3);
    std::vector<std::uint8_t> buffer;
    decode::FrameConverter converter(options, hold);
    CellIndices before = converter.convert(photo.noisy(random, 3, buffer)).shown;
    long changed = 0;
    constexpr int Frames = 100;
    for (int f = 1; f < Frames; ++f) {
        const CellIndices now = converter.convert(photo.noisy(random, 3, buffer)).shown;
        for (std::size_t k = 0; k < zx::CellCount; ++k) changed += now[k] != before[k];
        before = now;
    }
    return 100.0 * double(changed) / ((Frames - 1) * double(zx::CellCount));
}

double frameError(const CellAverages& cells, const CellIndices& chosen, bool blurred) {
    CellColors shown{};
    for (std::size_t k = 0; k < zx::CellCount; ++k) shown[k] = mixColors(MatchScreen).linear[chosen[k]];
    const CellColors want = blurred ? blurCells(cells.linear) : cells.linear;
    if (blurred) shown = blurCells(shown);
    double sum = 0;
    for (std::size_t k = 0; k < zx::CellCount; ++k) sum += std::sqrt(distanceSquared(oklabFromLinear(want[k]), oklabFromLinear(shown[k])));
    return sum / zx::CellCount;
}

// The pan's mean error held, over the per-frame conversion's.
double panRatio(const ImportOptions& options, float hold) {
    const SyntheticPhoto photo(356, 192);
    decode::FrameConverter converter(options, hold);
    double held = 0, exact = 0;
    for (int x = 0; x < 100; ++x) {
        const Srgb8Image frame = photo.window(x, 256, 192);
        const decode::ConvertedFrame cells = converter.convert(frame);
        const CellAverages averages = decode::averageCells(frame, options.fit, {});
        const bool blurred = options.dither == DitherDiffuse;
        held += frameError(averages, cells.shown, blurred);
        exact += frameError(averages, cells.exact, blurred);
    }
    return held / exact;
}

}  // namespace

int main() {
    ImportOptions plain, diffuse;
    diffuse.dither = DitherDiffuse;
    std::printf("%6s %14s %14s %12s %12s\n", "hold", "still changed%", "diffuse chg%", "pan ratio", "diffuse pan");
    for (const float hold : {0.0f, 0.005f, 0.01f, 0.015f, 0.02f, 0.03f, 0.04f, 0.06f})
        std::printf("%6.3f %14.2f %14.2f %12.4f %12.4f\n", hold, changedPercent(plain, hold), changedPercent(diffuse, hold),
                    panRatio(plain, hold), panRatio(diffuse, hold));
}
