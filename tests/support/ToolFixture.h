#pragma once

#include <gtest/gtest.h>

#include "support/Fakes.h"
#include "model/Palette.h"

// The painter's core with the controller, as the tools' tests drive it.
class ToolTest : public ::testing::Test {
protected:
    std::unique_ptr<Painting> owner = Painting::make();
    Painting& p = *owner;

    int cell(int x, int y) const { return p.picture.cellAt(x, y); }
    void expectAttributesFollowCells() const {
        for (std::size_t i = 0; i < zx::CellCount; ++i)
            ASSERT_EQ(p.picture.attributes()[i], palette::attributeOf(p.picture.cells[i])) << i;
    }
};
