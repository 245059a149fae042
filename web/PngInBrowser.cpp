// The PNG of a render image, encoded by the browser: the page draws the
// pixels on a canvas and hands back the bytes of its PNG. The pixels are the
// desktop's; the compressed bytes are the browser's own.
#include "forms/Png.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

// A malloc'd buffer of the PNG, its length in *length; null when the page has none.
EM_JS(std::uint8_t*, pagePngOf, (const Pixel* pixels, int width, int height, int* length), {
    const bytes = Module.page.encodePng(pixels, width, height);
    if (!bytes) return 0;
    const out = _malloc(bytes.length);
    HEAPU8.set(bytes, out);
    HEAP32[length >> 2] = bytes.length;
    return out;
});

std::optional<std::vector<std::uint8_t>> encodePng(const RgbImage& image) {
    int length = 0;
    std::uint8_t* bytes = pagePngOf(image.pixels.data(), RgbImage::Width, RgbImage::Height, &length);
    if (!bytes) return std::nullopt;
    std::vector<std::uint8_t> png(bytes, bytes + length);
    std::free(bytes);
    return png;
}
