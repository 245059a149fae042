#pragma once

// The body of the search's inner loop, compiled twice: by SearchKernel.cpp
// for any x86-64 (or other) machine and by SearchKernelAvx2.cpp for AVX2.
// Everything here is internal to the file that includes it, so that the two
// copies never stand in for each other.

#include <cmath>
#include <cstdint>

#include "imaging/ColorSpaces.h"
#include "imaging/SearchKernel.h"

namespace imaging {
namespace {

// The cube root of x >= 0 (a rounding below 0 counts as its size) to
// within 5e-7 of it, in plain arithmetic the compiler runs on several lanes
// at once: an estimate of x^(-1/3) from the float's bits, three Newton
// steps, then x * (x^(-1/3))^2.
inline float cubeRootOf(float x) {
    x = std::fabs(x) + 1e-30f;
    // The compiler's own bit cast: emscripten's libc++ has no std::bit_cast.
    float r = __builtin_bit_cast(float, 0x54a2fa8cu - __builtin_bit_cast(std::uint32_t, x) / 3);
    r = r * (4.0f - x * r * r * r) * (1.0f / 3);
    r = r * (4.0f - x * r * r * r) * (1.0f / 3);
    r = r * (4.0f - x * r * r * r) * (1.0f / 3);
    return x * r * r;
}

inline float distanceOf(float l, float m, float s, float wantL, float wantA, float wantB) {
    const Oklab seen = oklabFromLmsRoots({cubeRootOf(l), cubeRootOf(m), cubeRootOf(s)});
    const float dl = seen.lightness - wantL, da = seen.a - wantA, db = seen.b - wantB;
    return std::sqrt(dl * dl + da * da + db * db);
}

// One blurred cell's distances, lane by lane, added to after.
template <std::size_t N>
inline void addCell(float l, float m, float s, float wantL, float wantA, float wantB, const float* __restrict share,
                    const float* __restrict dl, const float* __restrict dm, const float* __restrict ds,
                    float* __restrict after) {
    for (std::size_t k = 0; k < N; ++k)
        after[k] += distanceOf(l + share[k] * dl[k], m + share[k] * dm[k], s + share[k] * ds[k], wantL, wantA, wantB);
}

template <std::size_t N>
void sumDistancesBody(const SearchReach<N>& reach, SearchLanes<N>& lanes) {
    for (std::size_t c = 0; c < reach.count; ++c)
        addCell<N>(reach.l[c], reach.m[c], reach.s[c], reach.wantL[c], reach.wantA[c], reach.wantB[c], reach.share[c].data(),
                   lanes.l.data(), lanes.m.data(), lanes.s.data(), lanes.after.data());
}

}  // namespace
}  // namespace imaging
