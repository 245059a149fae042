#include <gtest/gtest.h>

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/DecodeFixture.h"
#include "support/ExifBlock.h"
#include "forms/Webp.h"
#include "imaging/CellAverages.h"
#include "pipeline/PictureCells.h"

using namespace decodetest;

namespace {

constexpr Rgba Clear{0, 0, 0, 0};

// A w x h picture whose pixel (x, y) is (x * 16, y * 16, 200, alpha).
std::vector<std::uint8_t> ramp(int width, int height, std::uint8_t alpha = 255) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16), 200, alpha});
    return rgba;
}

Rgba rampAt(int x, int y, std::uint8_t alpha = 255) {
    return {static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16), 200, alpha};
}

Bytes taken(std::uint8_t* output, std::size_t size) {
    Bytes bytes(output, output + size);
    WebPFree(output);
    return bytes;
}

Bytes lossless(int width, int height, const std::vector<std::uint8_t>& rgba) {
    std::uint8_t* output = nullptr;
    const std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &output);
    return taken(output, size);
}

// A flat colour, lossy.
Bytes lossyFlat(int width, int height, Rgba color, float quality = 90) {
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < width * height; ++i) rgb.insert(rgb.end(), {color[0], color[1], color[2]});
    std::uint8_t* output = nullptr;
    const std::size_t size = WebPEncodeRGB(rgb.data(), width, height, width * 3, quality, &output);
    return taken(output, size);
}

Bytes assembled(WebPMux* mux) {
    WebPData out;
    WebPDataInit(&out);
    WebPMuxAssemble(mux, &out);
    Bytes bytes(out.bytes, out.bytes + out.size);
    WebPDataClear(&out);
    WebPMuxDelete(mux);
    return bytes;
}

Bytes withExif(const Bytes& picture, const std::vector<std::uint8_t>& exif) {
    const WebPData image{picture.data(), picture.size()};
    WebPMux* mux = WebPMuxCreate(&image, 1);
    const WebPData chunk{exif.data(), exif.size()};
    WebPMuxSetChunk(mux, "EXIF", &chunk, 1);
    return assembled(mux);
}

// An animation on a canvas of its own size, its frames placed at offsets.
struct Frame {
    Bytes picture;
    int x, y;
};

Bytes animation(int canvasWidth, int canvasHeight, const std::vector<Frame>& frames) {
    WebPMux* mux = WebPMuxNew();
    WebPMuxAnimParams params{0xFF00FF00, 0};  // an opaque green background colour, which viewers ignore
    WebPMuxSetAnimationParams(mux, &params);
    for (const Frame& f : frames) {
        WebPMuxFrameInfo info{};
        info.bitstream = {f.picture.data(), f.picture.size()};
        info.x_offset = f.x;
        info.y_offset = f.y;
        info.duration = 100;
        info.id = WEBP_CHUNK_ANMF;
        info.dispose_method = WEBP_MUX_DISPOSE_NONE;
        info.blend_method = WEBP_MUX_BLEND;
        WebPMuxPushFrame(mux, &info, 1);
    }
    WebPMuxSetCanvasSize(mux, canvasWidth, canvasHeight);
    return assembled(mux);
}

Decoded decodeWebp(const Bytes& bytes, const decode::DecodeRequest& request = ordinaryRequest()) {
    return decodeBytes(decode::decodeWebp, bytes, request);
}

void expectRamp(const CopySink& sink, int width, int height, std::uint8_t alpha) {
    ASSERT_EQ(sink.shape.width, width);
    ASSERT_EQ(sink.shape.height, height);
    EXPECT_EQ(sink.rows, height);
    EXPECT_TRUE(sink.rowsInOrder);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) ASSERT_EQ(sink.at(x, y), rampAt(x, y, alpha)) << x << "," << y;
}

}  // namespace

TEST(WebpDecoderTest, LosslessPicturesComeBackExactly) {
    for (std::uint8_t alpha : {std::uint8_t{255}, std::uint8_t{128}}) {
        const Decoded d = decodeWebp(lossless(13, 9, ramp(13, 9, alpha)));
        ASSERT_EQ(d.failure, std::nullopt);
        EXPECT_EQ(d.sink.begins, 1);
        EXPECT_EQ(d.sink.layout, alpha == 255 ? decode::SamplesRgb8 : decode::SamplesRgba8);
        EXPECT_EQ(d.sink.shape.orientation, 1);
        expectRamp(d.sink, 13, 9, alpha);
    }
}

TEST(WebpDecoderTest, LossyPicturesKeepTheirColour) {
    const Rgba colour{200, 40, 90, 255};
    const Decoded d = decodeWebp(lossyFlat(40, 30, colour));
    ASSERT_EQ(d.failure, std::nullopt);
    ASSERT_EQ(d.sink.shape.width, 40);
    ASSERT_EQ(d.sink.shape.height, 30);
    for (const Rgba& p : d.sink.pixels)
        for (int c = 0; c < 3; ++c) ASSERT_NEAR(p[std::size_t(c)], colour[std::size_t(c)], 6);
}

TEST(WebpDecoderTest, ExifChunkGivesTheOrientation) {
    const Bytes picture = lossless(4, 2, ramp(4, 2));
    for (bool big : {false, true})
        for (unsigned orientation = 1; orientation <= 8; ++orientation) {
            const Decoded d = decodeWebp(withExif(picture, usualBlock(big, orientation)));
            ASSERT_EQ(d.failure, std::nullopt);
            EXPECT_EQ(d.sink.shape.orientation, static_cast<int>(orientation)) << big;
            expectRamp(d.sink, 4, 2, 255);  // the rows as stored
        }
    std::vector<std::uint8_t> broken = usualBlock(false, 6);
    broken.resize(12);
    EXPECT_EQ(decodeWebp(withExif(picture, broken)).sink.shape.orientation, 1);
}

TEST(WebpDecoderTest, ReductionKeepsTheUprightMinimum) {
    struct Case {
        int width, height, orientation, minimumWidth, minimumHeight, reduction;
    };
    const Case cases[] = {
        {4000, 3000, 1, 256, 192, 8},
        {4000, 3000, 1, 0, 0, 1},        // full size asked for
        {2047, 1536, 1, 256, 192, 4},    // 2047 / 8 < 256
        {2048, 1536, 1, 256, 192, 8},
        {3000, 4000, 1, 256, 192, 8},    // a portrait, cropped into the landscape grid
        {3000, 4000, 6, 256, 192, 8},
        {1000, 3000, 6, 256, 192, 4},  // upright 3000 x 1000: 1000 / 8 < 192 <= 1000 / 4
        {511, 383, 1, 256, 192, 1},
        {512, 384, 1, 256, 192, 2},
        {384, 512, 8, 256, 192, 2},      // upright 512 x 384
        {384, 512, 1, 256, 192, 1},      // upright 384 x 512: 384 / 2 < 256
    };
    for (const Case& c : cases) {
        decode::DecodeRequest request = ordinaryRequest();
        request.minimumWidth = c.minimumWidth;
        request.minimumHeight = c.minimumHeight;
        EXPECT_EQ(decode::webpReduction(c.width, c.height, c.orientation, request), c.reduction)
            << c.width << "x" << c.height << " " << c.orientation;
    }
}

// A scaled decode hands on rows of the reduced size: a quarter of a 64 x 48
// lossy picture when 16 x 12 is the least asked for.
TEST(WebpDecoderTest, LargePicturesDecodeScaled) {
    decode::DecodeRequest request = ordinaryRequest();
    request.minimumWidth = 16;
    request.minimumHeight = 12;
    const Rgba colour{30, 160, 220, 255};
    for (const Bytes& picture : {lossyFlat(64, 48, colour), lossyFlat(66, 50, colour)}) {
        const Decoded d = decodeWebp(picture, request);
        ASSERT_EQ(d.failure, std::nullopt);
        EXPECT_EQ(d.sink.rows, d.sink.shape.height);
        for (const Rgba& p : d.sink.pixels)
            for (int c = 0; c < 3; ++c) ASSERT_NEAR(p[std::size_t(c)], colour[std::size_t(c)], 6);
    }
    const Decoded exact = decodeWebp(lossyFlat(64, 48, colour), request);
    EXPECT_EQ(exact.sink.shape.width, 16);
    EXPECT_EQ(exact.sink.shape.height, 12);
    const Decoded rounded = decodeWebp(lossyFlat(66, 50, colour), request);
    EXPECT_EQ(rounded.sink.shape.width, 17);
    EXPECT_EQ(rounded.sink.shape.height, 13);
}

namespace {

imaging::CellAverages cellsOf(const CopySink& sink) {
    const imaging::Srgb8Image image{sink.pixels.front().data(), sink.shape.width, sink.shape.height, sink.shape.width * 4,
                                    imaging::PixelRgba};
    return decode::averageCells(image, imaging::FitStretch, {});
}

}  // namespace

// The scaled decode gives the cells the full decode gives, to well under
// what anyone sees (OKLab distances of about 0.02), on a picture of
// gradients, low-contrast stripes and noise: nothing shifted or stretched.
// (Fine high-contrast detail costs more, as it does in JPEG's DCT reduction:
// both average encoded values. bench/WebpScaleError.cpp measures it.)
TEST(WebpDecoderTest, ScaledDecodeKeepsTheCells) {
    constexpr int Width = 1024, Height = 768;
    std::vector<std::uint8_t> rgb;
    std::uint32_t noise = 1;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const bool stripe = (x / 5 + y / 7) % 2 == 0;
            rgb.insert(rgb.end(), {static_cast<std::uint8_t>(x / 4), static_cast<std::uint8_t>(stripe ? 140 : 110),
                                   static_cast<std::uint8_t>((y / 3 + (noise >> 27)) & 0xFF)});
        }
    std::uint8_t* output = nullptr;
    const Bytes picture = taken(output, WebPEncodeRGB(rgb.data(), Width, Height, Width * 3, 90, &output));
    const Decoded full = decodeWebp(picture);
    decode::DecodeRequest request = ordinaryRequest();
    request.minimumWidth = 256;
    request.minimumHeight = 192;
    const Decoded scaled = decodeWebp(picture, request);
    ASSERT_EQ(full.failure, std::nullopt);
    ASSERT_EQ(scaled.failure, std::nullopt);
    ASSERT_EQ(scaled.sink.shape.width, Width / 4);
    const imaging::CellAverages a = cellsOf(full.sink), b = cellsOf(scaled.sink);
    double sum = 0, largest = 0;
    for (std::size_t k = 0; k < zx::CellCount; ++k) {
        const double d = std::sqrt(imaging::distanceSquared(imaging::oklabFromLinear(a.linear[k]), imaging::oklabFromLinear(b.linear[k])));
        sum += d;
        largest = std::max(largest, d);
    }
    EXPECT_LT(sum / zx::CellCount, 0.005);
    EXPECT_LT(largest, 0.02);
}

// The first frame of an animation on a canvas larger than it: the canvas
// around it is transparent, whatever the background colour says, and the
// later frames are not shown.
TEST(WebpDecoderTest, AnimationGivesItsFirstFrameOnAClearCanvas) {
    const Bytes first = lossless(4, 2, ramp(4, 2));
    const Bytes second = lossless(8, 6, ramp(8, 6, 255));
    const Decoded d = decodeWebp(animation(8, 6, {{first, 2, 2}, {second, 0, 0}}));
    ASSERT_EQ(d.failure, std::nullopt);
    ASSERT_EQ(d.sink.shape.width, 8);
    ASSERT_EQ(d.sink.shape.height, 6);
    EXPECT_EQ(d.sink.layout, decode::SamplesRgba8);
    EXPECT_TRUE(d.sink.rowsInOrder);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inFrame = x >= 2 && x < 6 && y >= 2 && y < 4;
            EXPECT_EQ(d.sink.at(x, y), inFrame ? rampAt(x - 2, y - 2) : Clear) << x << "," << y;
        }
}

// Every cut is refused: the RIFF header states the file's size. With the
// sizes in the RIFF and image chunk headers made to fit the cut, libwebp
// still finds the data short.
TEST(WebpDecoderTest, CutFilesAreRefused) {
    std::vector<std::uint8_t> photo(96 * 64 * 3);
    for (std::size_t i = 0; i < photo.size(); ++i) photo[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);  // noise
    std::uint8_t* output = nullptr;
    const Bytes lossy = taken(output, WebPEncodeRGB(photo.data(), 96, 64, 96 * 3, 90, &output));
    const Bytes losslessRamp = lossless(40, 30, ramp(40, 30, 77));
    const Bytes animated = animation(8, 6, {{lossless(4, 2, ramp(4, 2)), 2, 2}});
    for (const Bytes* whole : {&lossy, &losslessRamp, &animated}) {
        ASSERT_EQ(decodeWebp(*whole).failure, std::nullopt);
        for (std::size_t size = 0; size < whole->size(); ++size) {
            Decoded d;
            EXPECT_EQ(standardErrorOf([&] { d = decodeWebp(cut(*whole, size)); }), "") << size;
            ASSERT_TRUE(d.failure.has_value()) << size;
            EXPECT_EQ(d.sink.begins, 0) << size;
        }
    }
    for (const Bytes* whole : {&lossy, &losslessRamp}) {
        // A simple file: RIFF header, then the image chunk's header at 12.
        for (std::size_t size = 30; size < whole->size(); size += 2) {
            Bytes fitted = cut(*whole, size);
            const auto put32 = [&](std::size_t at, std::size_t value) {
                for (int i = 0; i < 4; ++i) fitted[at + std::size_t(i)] = static_cast<std::uint8_t>(value >> (8 * i));
            };
            put32(4, size - 8);
            put32(16, size - 20);
            EXPECT_TRUE(decodeWebp(fitted).failure.has_value()) << size;
        }
    }
}

TEST(WebpDecoderTest, ForeignFilesAreNotPictures) {
    const std::vector<Bytes> foreign = {
        {},
        {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'},
        {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'},
        Bytes(100, 'x'),
    };
    for (const Bytes& bytes : foreign) EXPECT_EQ(decodeWebp(bytes).failure, DecodeNotPicture) << bytes.size();
    // A RIFF size too small for even the "WEBP" it is followed by.
    EXPECT_EQ(decodeWebp({'R', 'I', 'F', 'F', 2, 0, 0, 0, 'W', 'E', 'B', 'P'}).failure, DecodeDamaged);
    const Bytes garbage = {'R', 'I', 'F', 'F', 12, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', ' ', 0, 0, 0, 0};
    EXPECT_EQ(decodeWebp(garbage).failure, DecodeDamaged);
    EXPECT_EQ(decodeWebp(garbage).failure, DecodeDamaged);
}

namespace {

// A lossless picture's header, 14 bits each of width - 1 and height - 1
// after the signature byte 0x2F, rewritten. The file is a simple one: its
// VP8L chunk's data starts at 20.
Bytes losslessDeclaring(int width, int height) {
    Bytes bytes = lossless(4, 4, ramp(4, 4));
    const std::uint32_t w = std::uint32_t(width - 1), h = std::uint32_t(height - 1);
    const std::uint32_t old = std::uint32_t(bytes[21]) | std::uint32_t(bytes[22]) << 8 | std::uint32_t(bytes[23]) << 16 |
                              std::uint32_t(bytes[24]) << 24;
    const std::uint32_t bits = (old & 0xF0000000u) | w | h << 14;
    for (int i = 0; i < 4; ++i) bytes[21 + std::size_t(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
    return bytes;
}

// A lossy picture's frame header (at 20 + 3: start code, then 14 bits of
// width and 2 of scale, the same for height) rewritten.
Bytes lossyDeclaring(int width, int height) {
    Bytes bytes = lossyFlat(16, 16, {10, 20, 30, 255});
    bytes[26] = static_cast<std::uint8_t>(width);
    bytes[27] = static_cast<std::uint8_t>(width >> 8 & 0x3F);
    bytes[28] = static_cast<std::uint8_t>(height);
    bytes[29] = static_cast<std::uint8_t>(height >> 8 & 0x3F);
    return bytes;
}

}  // namespace

TEST(WebpDecoderTest, LyingSizesAreRefusedFast) {
    struct Case {
        std::string name;
        Bytes bytes;
        std::optional<DecodeFailure> failure;
    };
    decode::DecodeRequest small = ordinaryRequest();
    small.maxPixels = 1'000'000;
    const std::vector<Case> cases = {
        {"lossless 16384 x 16384", losslessDeclaring(16384, 16384), DecodeTooLarge},
        {"lossless 9000 x 9000 without its data", losslessDeclaring(9000, 9000), DecodeDamaged},
        {"lossy 16383 x 16383", lossyDeclaring(16383, 16383), DecodeTooLarge},
        {"lossy 9000 x 9000 without its data", lossyDeclaring(9000, 9000), DecodeDamaged},
        {"animation on a 60000 x 60000 canvas", animation(60000, 60000, {{lossless(4, 2, ramp(4, 2)), 0, 0}}),
         DecodeTooLarge},
    };
    const Bytes& huge = cases.back().bytes;  // its VP8X chunk states the canvas, less one, in 24 bits each way
    ASSERT_EQ(huge[24] | huge[25] << 8 | huge[26] << 16, 59999);
    ASSERT_EQ(huge[27] | huge[28] << 8 | huge[29] << 16, 59999);
    for (const Case& c : cases) {
        const Decoded d = decodeWebp(c.bytes);
        EXPECT_EQ(d.failure, c.failure) << c.name;
        EXPECT_LT(d.seconds, 1.0) << c.name;
        EXPECT_LT(decodePeakMegabytes(decode::decodeWebp, c.bytes), 100) << c.name;
    }
    // The lossless picture's pixels held inside libwebp count against the library's share.
    decode::DecodeRequest tight = ordinaryRequest();
    tight.maxLibraryBytes = 40 * 30 * 4;
    EXPECT_EQ(decodeWebp(lossless(40, 30, ramp(40, 30)), tight).failure, DecodeTooLarge);
    tight.maxLibraryBytes = 40 * 30 * (4 + 3);
    EXPECT_EQ(decodeWebp(lossless(40, 30, ramp(40, 30)), tight).failure, std::nullopt);
    EXPECT_EQ(decodeWebp(lossless(40, 30, ramp(40, 30)), small).failure, std::nullopt);
}
