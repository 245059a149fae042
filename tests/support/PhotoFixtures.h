/*
 * Builds a repeatable noisy test picture in a chosen pixel layout and lends it out as an image
 * view. The constructor does all the work: it sizes the bytes from the layout's channel offsets,
 * fills a colour table for the indexed layout, then paints row by row. The view points into the
 * fixture's own vectors, so the fixture must outlive it and the vectors must not be resized
 * meanwhile.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "imaging/Srgb8Image.h"

// Photograph-like pictures made in the test: smooth colour gradients with a
// disc of light, fine grain and, where the layout has one, an alpha ramp.
struct PhotoFixture {
    int width, height;
    imaging::PixelLayout layout;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint32_t> colors;  // PixelIndexed

    PhotoFixture(int w, int h, imaging::PixelLayout l, unsigned seed) : width(w), height(h), layout(l) {
        const imaging::ChannelOffsets o = imaging::channelOffsets(l);
        bytes.resize(static_cast<std::size_t>(w * h * o.bytesPerPixel));
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> grain(-12, 12);
        // Entries are packed as 0xAARRGGBB. The first 250 are opaque; the last six step through
        // alpha 0, 40, 80, 120, 160 and 200.
        if (l == imaging::PixelIndexed)
            for (int i = 0; i < 256; ++i)
                colors.push_back(std::uint32_t(i < 250 ? 255 : 40 * (i - 250)) << 24 | std::uint32_t(i * 7 % 256) << 16 |
                                 std::uint32_t(255 - i) << 8 | std::uint32_t(i * 13 % 256));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double u = double(x) / w, v = double(y) / h;
                const double disc = std::exp(-((u - 0.6) * (u - 0.6) + (v - 0.4) * (v - 0.4)) * 12);
                const auto channel = [&](double base) {
                    return static_cast<std::uint8_t>(std::clamp(base * 255 + grain(random), 0.0, 255.0));
                };
                std::uint8_t* p = bytes.data() + (y * w + x) * o.bytesPerPixel;
                // All three channels draw their grain before the layout is looked at, so one seed
                // and size give the same r, g and b in every layout.
                const std::uint8_t r = channel(0.2 + 0.7 * u * disc + 0.1 * v);
                const std::uint8_t g = channel(0.15 + 0.6 * disc * (1 - u) + 0.2 * v);
                const std::uint8_t b = channel(0.5 * (1 - v) + 0.4 * disc);
                if (l == imaging::PixelIndexed) {
                    // The weights sum to 4, so the index stays within the table's 256 entries: r
                    // 100, g 50, b 200 gives 100.
                    p[0] = static_cast<std::uint8_t>((r + 2 * g + b) / 4);
                    continue;
                }
                p[o.red] = r;
                p[o.green] = g;
                p[o.blue] = b;
                // Width 5 gives 0, 63, 127, 191, 255; the max keeps a width of 1 from dividing by
                // zero.
                if (o.alpha >= 0) p[o.alpha] = static_cast<std::uint8_t>(x * 255 / std::max(1, w - 1));
            }
    }
    imaging::Srgb8Image view() const {
        const int bpp = imaging::channelOffsets(layout).bytesPerPixel;
        return {bytes.data(), width, height, static_cast<std::ptrdiff_t>(width * bpp), layout,
                colors.empty() ? nullptr : colors.data(), static_cast<int>(colors.size())};
    }
};
