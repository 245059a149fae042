/*
 * Replaces each cell by the mean of itself and its neighbours, writing to a separate array so that
 * no blurred value feeds into the next cell.
 */
#include "imaging/CellBlur.h"

namespace imaging {

CellColors blurCells(const CellColors& cells) {
    CellColors out{};
    for (int y = 0; y < zx::Rows; ++y)
        for (int x = 0; x < zx::Columns; ++x) {
            LinearRgb sum;
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (zx::insideGrid(x + dx, y + dy)) {
                        const LinearRgb c = cells[zx::cellOffset(x + dx, y + dy)];
                        sum = {sum.red + c.red, sum.green + c.green, sum.blue + c.blue};
                        // Ends at 9 inside, 6 on an edge and 4 in a corner; the cell itself always
                        // counts, so the division is never by zero.
                        ++n;
                    }
            out[zx::cellOffset(x, y)] = {sum.red / n, sum.green / n, sum.blue / n};
        }
    return out;
}

}  // namespace imaging
