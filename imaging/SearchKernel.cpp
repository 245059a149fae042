/*
 * Chooses at run time which compiled copy of the distance loop the search runs: the AVX2 one where
 * it is built in and the processor has it, otherwise the plain one. The public overloads, one for
 * each lane count, pass through a single template that makes the choice.
 */
#include "imaging/SearchKernel.h"

#include "imaging/SearchKernelBody.h"

namespace imaging {

#ifdef MURAVA_AVX2_KERNEL
// SearchKernelAvx2.cpp's copy.
void sumDistancesAvx2(const SearchReach<4>& reach, SearchLanes<4>& lanes);
void sumDistancesAvx2(const SearchReach<8>& reach, SearchLanes<8>& lanes);
void sumDistancesAvx2(const SearchReach<16>& reach, SearchLanes<16>& lanes);
void sumDistancesAvx2(const SearchReach<72>& reach, SearchLanes<72>& lanes);
#endif

namespace {

template <std::size_t N>
void sumDistancesOn(const SearchReach<N>& reach, SearchLanes<N>& lanes) {
#ifdef MURAVA_AVX2_KERNEL
    // Asked on the first call for each N, then remembered.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) return sumDistancesAvx2(reach, lanes);
#endif
    sumDistancesBody(reach, lanes);
}

}  // namespace

void sumDistances(const SearchReach<4>& reach, SearchLanes<4>& lanes) { sumDistancesOn(reach, lanes); }
void sumDistances(const SearchReach<8>& reach, SearchLanes<8>& lanes) { sumDistancesOn(reach, lanes); }
void sumDistances(const SearchReach<16>& reach, SearchLanes<16>& lanes) { sumDistancesOn(reach, lanes); }
void sumDistances(const SearchReach<72>& reach, SearchLanes<72>& lanes) { sumDistancesOn(reach, lanes); }
void sumDistancesPlain(const SearchReach<72>& reach, SearchLanes<72>& lanes) { sumDistancesBody(reach, lanes); }

float searchCubeRoot(float x) { return cubeRootOf(x); }

// Uses the lanes' own distanceOf, so one cell's distance follows the same steps as the summed
// ones.
float seenDistance(float l, float m, float s, float wantL, float wantA, float wantB) {
    return distanceOf(l, m, s, wantL, wantA, wantB);
}

}  // namespace imaging
