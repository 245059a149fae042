#include "imaging/ReducedCopy.h"

#include <algorithm>
#include <array>

#include "imaging/ColorSpaces.h"

namespace imaging {

namespace {

// One pixel of any layout as 0xAARRGGBB.
std::uint32_t argbAt(const Srgb8Image& image, const ChannelOffsets& o, int x, int y) {
    const std::uint8_t* p = image.pixels + y * image.stride + x * o.bytesPerPixel;
    if (image.layout == PixelIndexed) return *p < image.colorCount ? image.colors[*p] : 0;
    const std::uint32_t alpha = o.alpha >= 0 ? p[o.alpha] : 255;
    return alpha << 24 | std::uint32_t(p[o.red]) << 16 | std::uint32_t(p[o.green]) << 8 | p[o.blue];
}

}  // namespace

Srgb8Image ReducedCopy::view() const { return {rgba.data(), width, height, static_cast<std::ptrdiff_t>(width) * 4, PixelRgba}; }

ReducedCopy reducedCopy(const Srgb8Image& image, int minimumWidth, int minimumHeight) {
    ReducedCopy out;
    if (image.width <= 0 || image.height <= 0) return out;
    out.factor = std::max(1, std::min(image.width / std::max(1, minimumWidth), image.height / std::max(1, minimumHeight)));
    const int k = out.factor;
    out.width = image.width / k;
    out.height = image.height / k;
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    const ChannelOffsets o = channelOffsets(image.layout);
    const std::array<float, 256>& linear = linearOfSrgb8();
    std::uint8_t* q = out.rgba.data();
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x, q += 4) {
            double red = 0, green = 0, blue = 0, opacity = 0;
            for (int v = y * k; v < (y + 1) * k; ++v)
                for (int u = x * k; u < (x + 1) * k; ++u) {
                    const std::uint32_t argb = argbAt(image, o, u, v);
                    const double a = (argb >> 24) / 255.0;
                    red += a * linear[(argb >> 16) & 0xFF];
                    green += a * linear[(argb >> 8) & 0xFF];
                    blue += a * linear[argb & 0xFF];
                    opacity += a;
                }
            const double scale = opacity > 0 ? 1 / opacity : 0;
            q[0] = srgb8FromLinear(static_cast<float>(red * scale));
            q[1] = srgb8FromLinear(static_cast<float>(green * scale));
            q[2] = srgb8FromLinear(static_cast<float>(blue * scale));
            q[3] = static_cast<std::uint8_t>(opacity * 255 / (k * k) + 0.5);
        }
    return out;
}

}  // namespace imaging
