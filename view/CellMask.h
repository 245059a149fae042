#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "model/ZxScreen.h"

// A set of the picture's cells: one 32-bit word per cell row, bit x for
// column x. Cells off the grid are never in it.
class CellMask {
public:
    void add(int x, int y) {
        if (zx::insideGrid(x, y)) rows_[static_cast<std::size_t>(y)] |= 1u << x;
    }
    void addAll() { rows_.fill(~0u); }
    void addRow(int y, std::uint32_t bits) { rows_[static_cast<std::size_t>(y)] |= bits; }
    void add(const CellMask& other) {
        for (std::size_t y = 0; y < rows_.size(); ++y) rows_[y] |= other.rows_[y];
    }
    void clear() { rows_.fill(0); }

    bool contains(int x, int y) const { return zx::insideGrid(x, y) && (row(y) >> x & 1u); }
    bool empty() const { return *this == CellMask{}; }
    bool full() const {
        for (std::uint32_t bits : rows_)
            if (bits != ~0u) return false;
        return true;
    }
    std::uint32_t row(int y) const { return rows_[static_cast<std::size_t>(y)]; }

    // Each run of neighbouring cells of a row, left to right, rows top to
    // bottom, as run(y, firstColumn, count).
    template <typename Run>
    void forEachRun(Run&& run) const {
        for (int y = 0; y < zx::Rows; ++y) {
            std::uint32_t bits = row(y);
            while (bits != 0) {
                const int first = std::countr_zero(bits);
                const int count = std::countr_one(bits >> first);
                run(y, first, count);
                bits = count + first >= 32 ? 0 : bits & ~0u << (first + count);
            }
        }
    }

    friend bool operator==(const CellMask&, const CellMask&) = default;

private:
    std::array<std::uint32_t, zx::Rows> rows_{};
};
