/*
 * Measures distance in whole cells: offsets 2 and 2 give 2.
 */
#include "tools/Circle.h"

#include <cmath>

int circleRadius(int ax, int ay, int bx, int by) {
    const double dx = ax - bx, dy = ay - by;
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}
