/*
 * Shrinks a picture by averaging squares of k x k pixels. reducedCopy picks k, starts fresh
 * BandSums for each output row, has addRow add the k source rows of that band, and turns the sums
 * back into sRGB bytes. Light is summed as linear value times opacity, so transparent pixels do
 * not tint the result.
 */
#include "imaging/ReducedCopy.h"

#include <algorithm>

#include "imaging/ColorSpaces.h"

namespace imaging {

namespace {

// Sums, per output column, of linear light (LinearScale units) times
// opacity (0..255), and of opacity, over the rows of one band.
struct BandSums {
    // One pixel can add up to 255 * 65535, so a 32-bit sum could overflow at 258 pixels; large
    // factors need the 64 bits.
    std::vector<std::uint64_t> red, green, blue, opacity;
    explicit BandSums(int width) : red(width), green(width), blue(width), opacity(width) {}
};

// One source row into the band's sums, k pixels to an output column.
void addRow(const Srgb8Image& image, const ChannelOffsets& o, const std::uint8_t* row, int k, BandSums& sums) {
    const std::uint16_t* linear = linearFixedOfSrgb8().data();
    const auto add = [&](std::size_t x, std::uint32_t argb) {
        const std::uint32_t a = argb >> 24;
        sums.red[x] += a * linear[(argb >> 16) & 0xFF];
        sums.green[x] += a * linear[(argb >> 8) & 0xFF];
        sums.blue[x] += a * linear[argb & 0xFF];
        sums.opacity[x] += a;
    };
    const std::size_t width = sums.red.size();
    for (std::size_t x = 0; x < width; ++x)
        for (int u = 0; u < k; ++u, row += o.bytesPerPixel) {
            if (image.layout == PixelIndexed) {
                // An index past the colour table adds nothing here, yet its pixel still counts in
                // the k * k that the output alpha is divided by.
                add(x, *row < image.colorCount ? image.colors[*row] : 0);
                continue;
            }
            const std::uint32_t a = o.alpha >= 0 ? row[o.alpha] : 255;
            add(x, a << 24 | std::uint32_t(row[o.red]) << 16 | std::uint32_t(row[o.green]) << 8 | row[o.blue]);
        }
}

}  // namespace

Srgb8Image ReducedCopy::view() const { return {rgba.data(), width, height, static_cast<std::ptrdiff_t>(width) * 4, PixelRgba}; }

ReducedCopy reducedCopy(const Srgb8Image& image, int minimumWidth, int minimumHeight) {
    ReducedCopy out;
    if (image.width <= 0 || image.height <= 0) return out;
    // 1000 x 500 with a minimum of 320 x 240 gives 3 and 2, so the factor is 2 and the copy 500 x
    // 250. The inner max avoids a division by zero.
    out.factor = std::max(1, std::min(image.width / std::max(1, minimumWidth), image.height / std::max(1, minimumHeight)));
    const int k = out.factor;
    out.width = image.width / k;
    out.height = image.height / k;
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    const ChannelOffsets o = channelOffsets(image.layout);
    BandSums sums(out.width);
    std::uint8_t* q = out.rgba.data();
    for (int y = 0; y < out.height; ++y) {
        sums = BandSums(out.width);
        for (int v = y * k; v < (y + 1) * k; ++v) addRow(image, o, image.pixels + v * image.stride, k, sums);
        for (std::size_t x = 0; x < sums.red.size(); ++x, q += 4) {
            const double opacity = static_cast<double>(sums.opacity[x]);
            // Dividing by the summed opacity undoes the weighting; a wholly transparent square has
            // none and becomes black with alpha 0.
            const double scale = opacity > 0 ? 1 / (opacity * LinearScale) : 0;
            q[0] = srgb8FromLinear(static_cast<float>(sums.red[x] * scale));
            q[1] = srgb8FromLinear(static_cast<float>(sums.green[x] * scale));
            q[2] = srgb8FromLinear(static_cast<float>(sums.blue[x] * scale));
            q[3] = static_cast<std::uint8_t>(opacity / (k * k) + 0.5);
        }
    }
    return out;
}

}  // namespace imaging
