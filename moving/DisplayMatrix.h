#pragma once

#include <cstdint>

// A video stream's display matrix (ISO/IEC 14496-12 8.3.2, as FFmpeg hands
// it: 3 x 3, row by row, a b u / c d v / x y w, a to d in 16.16 fixed point)
// as the EXIF orientation of pipeline/Orientation.h that turns the stored
// frame upright. A stored pixel (p, q), rows counted downwards, lands at
// (a p + c q, b p + d q) before the shift that brings it into the frame:
// 0 1 / -1 0 is a quarter turn clockwise, -1 0 / 0 1 a mirror left to
// right. A matrix that is no multiple of a quarter turn reads as 1.
namespace moving {

constexpr int unitOf(std::int32_t fixed) {
    constexpr std::int32_t Half = 1 << 15;  // 0.5 in 16.16
    return fixed > Half ? 1 : fixed < -Half ? -1 : 0;
}

constexpr int orientationOfDisplayMatrix(const std::int32_t* matrix) {
    if (!matrix) return 1;
    const int a = unitOf(matrix[0]), b = unitOf(matrix[1]), c = unitOf(matrix[3]), d = unitOf(matrix[4]);
    struct Row {
        int a, b, c, d, orientation;
    };
    constexpr Row Rows[] = {
        {1, 0, 0, 1, 1},   {-1, 0, 0, 1, 2}, {-1, 0, 0, -1, 3}, {1, 0, 0, -1, 4},
        {0, 1, 1, 0, 5},   {0, 1, -1, 0, 6}, {0, -1, -1, 0, 7}, {0, -1, 1, 0, 8},
    };
    for (const Row& row : Rows)
        if (row.a == a && row.b == b && row.c == c && row.d == d) return row.orientation;
    return 1;
}

}  // namespace moving
