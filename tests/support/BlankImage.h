#pragma once

#include <memory>

#include "view/RgbImage.h"

// Tapes are written from the picture alone; the render image is not looked at.
inline const RgbImage& blankImage() {
    static const auto image = std::make_unique<RgbImage>(Black);
    return *image;
}
