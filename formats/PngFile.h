#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "view/RgbImage.h"

// An 8-bit RGB PNG through libpng: filter None, compression level 9, and no
// chunk but IHDR, IDAT and IEND. Empty when libpng fails.
std::optional<std::vector<std::uint8_t>> encodePng(const RgbImage& image);
