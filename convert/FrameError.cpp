/*
 * Sums a colour distance over every cell of every frame and divides by the number of cells, using
 * a table for plain frames and blurred colours for diffused ones.
 */
#include "convert/FrameError.h"

#include <cmath>

#include "imaging/AttributeDistances.h"
#include "imaging/CellBlur.h"

double meanFrameError(std::span<const CellBytes> shown, std::span<const CellBytes> exact, bool diffused) {
    const imaging::AttributeDistances& distance = imaging::attributeDistances();
    const auto& looks = imaging::attributeLooks();
    double sum = 0;
    for (std::size_t f = 0; f < shown.size(); ++f) {
        if (!diffused) {
            // The shown byte picks the row: shown 2 and exact 5 read entry 2 * 256 + 5 = 517.
            for (std::size_t k = 0; k < zx::CellCount; ++k) sum += distance[shown[f][k] * 256u + exact[f][k]];
            continue;
        }
        imaging::CellColors seen{}, wanted{};
        for (std::size_t k = 0; k < zx::CellCount; ++k) seen[k] = looks[shown[f][k]], wanted[k] = looks[exact[f][k]];
        seen = imaging::blurCells(seen);
        wanted = imaging::blurCells(wanted);
        for (std::size_t k = 0; k < zx::CellCount; ++k)
            sum += std::sqrt(imaging::distanceSquared(imaging::oklabFromLinear(seen[k]), imaging::oklabFromLinear(wanted[k])));
    }
    // No frames give 0 instead of a division by zero.
    return shown.empty() ? 0 : sum / (double(shown.size()) * zx::CellCount);
}
