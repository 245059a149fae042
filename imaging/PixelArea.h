#pragma once

#include <algorithm>

// A rectangle of a picture's pixels: what part of a frame changed.
namespace imaging {

struct PixelArea {
    int left = 0, top = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const PixelArea&, const PixelArea&) = default;
};

// The smallest area holding both.
inline PixelArea unite(const PixelArea& a, const PixelArea& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int left = std::min(a.left, b.left), top = std::min(a.top, b.top);
    return {left, top, std::max(a.left + a.width, b.left + b.width) - left, std::max(a.top + a.height, b.top + b.height) - top};
}

}  // namespace imaging
