#pragma once

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "view/RgbImage.h"

// The yardstick: one plain copy of a 512 x 384 image as the renderer stores it.
inline void BM_CopyImage(benchmark::State& state) {
    auto from = std::make_unique<RgbImage>(White);
    auto to = std::make_unique<RgbImage>(Black);
    for (auto _ : state) {
        std::memcpy(to->pixels.data(), from->pixels.data(), sizeof from->pixels);
        benchmark::DoNotOptimize(to->pixels.data());
        benchmark::ClobberMemory();
    }
}
