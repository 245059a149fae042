/*
 * Random clips are encoded to complete WebP files in memory, and each file is then decoded twice
 * in step, once by libwebp's animation decoder and once by the canvas under test. The reference
 * decides how many frames there are, and after each one both canvases must be equal. A copy of the
 * previous canvas carries over from frame to frame, so the changed area reported for each step can
 * be checked too.
 */
#include <gtest/gtest.h>

#include <webp/demux.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <cstring>
#include <random>
#include <vector>

#include "forms/WebpCanvas.h"

// The frames of an animated WebP composed on their canvas, checked against
// libwebp's own animation decoder: every canvas byte for byte, over frames
// of random places and sizes, half-transparent pixels, both blend and both
// dispose methods.
namespace {

using Bytes = std::vector<std::uint8_t>;

struct FrameSpec {
    int left, top, width, height;  // offsets even, as the container stores them
    bool blend;
    bool disposeToBackground;
    Bytes rgba;
};

// Builds the file through libwebp's muxer. The encoder's buffers are held until the file is
// assembled and then released with WebPFree, while the result is copied out before the muxer's
// data is cleared.
Bytes assemble(int width, int height, const std::vector<FrameSpec>& frames) {
    WebPMux* mux = WebPMuxNew();
    // Stated outright because random frames may not reach the right or bottom edge, and a size
    // worked out from their extents could then be smaller.
    EXPECT_EQ(WebPMuxSetCanvasSize(mux, width, height), WEBP_MUX_OK);
    const WebPMuxAnimParams params{0, 0};
    EXPECT_EQ(WebPMuxSetAnimationParams(mux, &params), WEBP_MUX_OK);
    std::vector<std::uint8_t*> encoded;
    for (const FrameSpec& f : frames) {
        std::uint8_t* out = nullptr;
        const std::size_t size = WebPEncodeLosslessRGBA(f.rgba.data(), f.width, f.height, f.width * 4, &out);
        EXPECT_GT(size, 0u);
        encoded.push_back(out);
        WebPMuxFrameInfo info{};
        info.bitstream = {out, size};
        info.x_offset = f.left;
        info.y_offset = f.top;
        info.duration = 50;
        info.id = WEBP_CHUNK_ANMF;
        info.dispose_method = f.disposeToBackground ? WEBP_MUX_DISPOSE_BACKGROUND : WEBP_MUX_DISPOSE_NONE;
        info.blend_method = f.blend ? WEBP_MUX_BLEND : WEBP_MUX_NO_BLEND;
        EXPECT_EQ(WebPMuxPushFrame(mux, &info, 1), WEBP_MUX_OK);
    }
    WebPData assembled{};
    EXPECT_EQ(WebPMuxAssemble(mux, &assembled), WEBP_MUX_OK);
    Bytes bytes(assembled.bytes, assembled.bytes + assembled.size);
    WebPDataClear(&assembled);
    WebPMuxDelete(mux);
    for (std::uint8_t* e : encoded) WebPFree(e);
    return bytes;
}

std::vector<FrameSpec> randomFrames(std::mt19937& random, int width, int height, int count) {
    // 255 stands twice, so a quarter of the pixels are opaque on average and an eighth fully
    // transparent.
    constexpr std::uint8_t Alphas[] = {0, 1, 40, 128, 200, 254, 255, 255};
    std::vector<FrameSpec> frames;
    for (int k = 0; k < count; ++k) {
        FrameSpec f{};
        const bool whole = random() % 4 == 0;
        // The halving and doubling keep offsets even and inside the canvas: a width of 7 gives 0,
        // 2 or 4, leaving at least 3 columns for the frame. Width and height must be at least 2,
        // or the remainder would divide by zero.
        f.left = whole ? 0 : int(random() % unsigned(width / 2)) * 2;
        f.top = whole ? 0 : int(random() % unsigned(height / 2)) * 2;
        f.width = whole ? width : 1 + int(random() % unsigned(width - f.left));
        f.height = whole ? height : 1 + int(random() % unsigned(height - f.top));
        f.blend = random() % 2;
        f.disposeToBackground = random() % 3 == 0;
        // Braced lists evaluate left to right, so the random numbers always fall to the same
        // channels.
        for (int i = 0; i < f.width * f.height; ++i)
            f.rgba.insert(f.rgba.end(), {std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random()), Alphas[random() % 8]});
        frames.push_back(std::move(f));
    }
    return frames;
}

TEST(WebpCanvasTest, ComposesAsLibwebpsAnimationDecoder) {
    // A fixed seed gives the same clips on every run, so the clip and frame numbers in a failure
    // message can be found again.
    std::mt19937 random(21);
    for (int clip = 0; clip < 100; ++clip) {
        const int width = 6 + int(random() % 20), height = 6 + int(random() % 14);
        const Bytes bytes = assemble(width, height, randomFrames(random, width, height, 12));
        const WebPData data{bytes.data(), bytes.size()};
        WebPAnimDecoderOptions options;
        ASSERT_TRUE(WebPAnimDecoderOptionsInit(&options));
        options.color_mode = MODE_RGBA;
        WebPAnimDecoder* reference = WebPAnimDecoderNew(&data, &options);
        ASSERT_NE(reference, nullptr);
        decode::WebpCanvas canvas(data);
        ASSERT_EQ(canvas.failure(), std::nullopt);
        ASSERT_EQ(canvas.width(), width);
        // Zeros stand for the clear canvas before the first frame, so that frame's changed area is
        // checked as well.
        Bytes before(std::size_t(width) * height * 4, 0);
        for (int frame = 0; WebPAnimDecoderHasMoreFrames(reference); ++frame) {
            std::uint8_t* expected = nullptr;
            int timestamp = 0;
            ASSERT_TRUE(WebPAnimDecoderGetNext(reference, &expected, &timestamp));
            ASSERT_TRUE(canvas.hasMoreFrames());
            decode::WebpCanvas::Composed composed;
            ASSERT_EQ(canvas.composeNext(composed), std::nullopt);
            ASSERT_EQ(std::memcmp(canvas.pixels(), expected, before.size()), 0) << "clip " << clip << " frame " << frame;
            // Nothing changed outside the area it names.
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const imaging::PixelArea& a = composed.changed;
                    if (x >= a.left && x < a.left + a.width && y >= a.top && y < a.top + a.height) continue;
                    const std::size_t at = (std::size_t(y) * width + x) * 4;
                    ASSERT_EQ(std::memcmp(canvas.pixels() + at, before.data() + at, 4), 0) << "clip " << clip << " frame " << frame;
                }
            // Copied only after the comparison, which needs the previous frame's pixels.
            std::memcpy(before.data(), canvas.pixels(), before.size());
        }
        // Both must run out together; a surplus frame would show here.
        EXPECT_FALSE(canvas.hasMoreFrames());
        WebPAnimDecoderDelete(reference);
    }
}

}  // namespace
