#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "imaging/Srgb8Image.h"

// A stand-in for a photograph, made the same way every time: smooth fields
// of colour (a sum of waves of random direction and length) with a few
// discs of sharp edges over them, 8-bit sRGB. Clips of it: the picture still
// with fresh noise in every frame, or a window panning across it.
class SyntheticPhoto {
public:
    SyntheticPhoto(int width, int height, unsigned seed = 1) : width_(width), height_(height), pixels_(std::size_t(width) * height * 3) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> unit(0, 1);
        struct Wave { double fx, fy, phase, amplitude; };
        std::vector<Wave> waves[3];
        for (auto& channel : waves)
            for (int k = 0; k < 6; ++k) {
                const double angle = unit(random) * 6.2832, length = 30 + unit(random) * 200;
                channel.push_back({std::cos(angle) / length, std::sin(angle) / length, unit(random) * 6.2832, 0.3 + unit(random)});
            }
        struct Disc { double x, y, r; std::uint8_t rgb[3]; };
        std::vector<Disc> discs;
        for (int k = 0; k < 8; ++k)
            discs.push_back({unit(random) * width, unit(random) * height, 10 + unit(random) * 30,
                             {std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random())}});
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint8_t* p = &pixels_[(std::size_t(y) * width + x) * 3];
                for (int c = 0; c < 3; ++c) {
                    double v = 0, total = 0;
                    for (const Wave& w : waves[c]) {
                        v += w.amplitude * std::sin(6.2832 * (w.fx * x + w.fy * y) + w.phase);
                        total += w.amplitude;
                    }
                    p[c] = std::uint8_t(std::clamp(127.5 + 127.5 * v / total * 1.6, 0.0, 255.0));
                }
                for (const Disc& d : discs)
                    if ((x - d.x) * (x - d.x) + (y - d.y) * (y - d.y) < d.r * d.r) std::copy_n(d.rgb, 3, p);
            }
    }

    int width() const { return width_; }
    int height() const { return height_; }

    // The part of width x height whose left edge is at x, without a copy.
    imaging::Srgb8Image window(int x, int width, int height) const {
        return {&pixels_[std::size_t(x) * 3], width, height, std::ptrdiff_t(width_) * 3, imaging::PixelRgb};
    }
    imaging::Srgb8Image image() const { return window(0, width_, height_); }

    // The picture with every channel of every pixel moved by -level..level, into `into`.
    imaging::Srgb8Image noisy(std::mt19937& random, int level, std::vector<std::uint8_t>& into) const {
        into.resize(pixels_.size());
        std::uniform_int_distribution<int> noise(-level, level);
        for (std::size_t k = 0; k < pixels_.size(); ++k) into[k] = std::uint8_t(std::clamp(pixels_[k] + noise(random), 0, 255));
        return {into.data(), width_, height_, std::ptrdiff_t(width_) * 3, imaging::PixelRgb};
    }

private:
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
};
