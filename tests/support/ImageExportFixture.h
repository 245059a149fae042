#pragma once

// A painted picture rendered as the window shows it, to be saved as an image.
#include <gtest/gtest.h>

#include <memory>

#include "support/Fakes.h"
#include "support/TempDir.h"

class ImageExportTest : public ::testing::Test {
protected:
    std::unique_ptr<Painting> owner = Painting::make();
    Painting& p = *owner;
    TempDir dir;

    void paintAndRender(ViewMode mode) {
        for (int k = 0; k < 768; ++k) p.picture.plotCell(k % 32, k / 32, (k * 13) % 72);
        p.renderer.viewMode = mode;
        p.renderer.gridShown = true;
        p.renderer.setEventPosition(40, 40);
        p.renderer.redrawView();
    }
    const RgbImage& render() const { return p.renderer.renderImage(); }
};
