#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "forms/FormFunctions.h"
#include "model/Picture.h"
#include "support/TempDir.h"
#include "view/RgbImage.h"

// A picture and its image, saved to and loaded from files in a scratch
// folder.
class PictureFilesTest : public ::testing::Test {
protected:
    TempDir dir;
    Picture picture;
    std::unique_ptr<RgbImage> image = std::make_unique<RgbImage>(Black);
    SaveSource source{picture, *image};

    Bytes indexRamp() const {
        Bytes bytes(768);
        for (int k = 0; k < 768; ++k) bytes[k] = static_cast<std::uint8_t>(k % 72);
        return bytes;
    }
    void paintSomething() {
        for (int k = 0; k < 768; ++k) picture.plotCell(k % 32, k / 32, (k * 5) % 72);
    }
};
