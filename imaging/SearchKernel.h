#pragma once

#include <array>
#include <cstddef>

#include "imaging/CellBlur.h"

// The inner loop of the searched dither (SearchedDither.cpp): how far each
// of N candidate moves of a cell leaves the blurred cells it reaches from
// what they should show.
namespace imaging {

// The blurred cells a move reaches, gathered: what each shows (LMS), what
// it should (OKLab), and the share of the moved cell in it, one for each
// lane (the same for all in a change of one cell).
template <std::size_t N>
struct SearchReach {
    static constexpr std::size_t Most = (2 * BlurReach + 3) * (2 * BlurReach + 2);  // an exchange's box
    std::size_t count = 0;
    std::array<float, Most> l{}, m{}, s{}, wantL{}, wantA{}, wantB{};
    std::array<std::array<float, N>, Most> share{};
};

// N candidate moves of one cell, a lane each: the change of the cell's LMS
// with each, and the error summed over the reach with each.
template <std::size_t N>
struct SearchLanes {
    std::array<float, N> l{}, m{}, s{}, after{};
};

// Adds to each lane's `after` its OKLab distance at every cell of the
// reach. Every lane takes the same steps in the same order, so a machine
// that runs eight lanes at once (AVX2) gets the very sums of one that runs
// four: the cells are the same on every machine.
void sumDistances(const SearchReach<4>& reach, SearchLanes<4>& lanes);
void sumDistances(const SearchReach<8>& reach, SearchLanes<8>& lanes);
void sumDistances(const SearchReach<16>& reach, SearchLanes<16>& lanes);
void sumDistances(const SearchReach<72>& reach, SearchLanes<72>& lanes);

// The same steps for one blurred cell (LMS) and what it should show
// (OKLab), and the cube root they take (of x >= 0, within 5e-7 of it).
float seenDistance(float l, float m, float s, float wantL, float wantA, float wantB);
float searchCubeRoot(float x);

// The loop in plain code, for the test that holds the AVX2 loop to it.
void sumDistancesPlain(const SearchReach<72>& reach, SearchLanes<72>& lanes);

}  // namespace imaging
