#pragma once

#include <cstdint>
#include <vector>

#include "view/RgbImage.h"

// A 24-bit uncompressed BMP: rows bottom-up, blue-green-red, no colour table.
std::vector<std::uint8_t> encodeBmp(const RgbImage& image);
