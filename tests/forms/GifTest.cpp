#include <gtest/gtest.h>

#include <gif_lib.h>

#include <string>
#include <vector>

#include "support/DecodeFixture.h"
#include "forms/Gif.h"

using namespace decodetest;

namespace {

// A GIF written by giflib's own encoder into memory.
class GifWriter {
public:
    GifWriter(int width, int height, const std::vector<Rgba>& globalColors) {
        int error = 0;
        gif_ = EGifOpen(&bytes_, write, &error);
        EGifSetGifVersion(gif_, true);
        ColorMapObject* map = colorMap(globalColors);
        EGifPutScreenDesc(gif_, width, height, 8, 0, map);
        GifFreeMapObject(map);
    }
    void transparentIndex(int index) {
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, index};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension);
    }
    // rows are given top to bottom; an interlaced frame is written in its pass order.
    void frame(int left, int top, int width, const std::vector<std::vector<GifPixelType>>& rows, bool interlaced = false,
               const std::vector<Rgba>& localColors = {}) {
        ColorMapObject* map = localColors.empty() ? nullptr : colorMap(localColors);
        const int height = static_cast<int>(rows.size());
        EGifPutImageDesc(gif_, left, top, width, height, interlaced, map);
        if (map) GifFreeMapObject(map);
        std::vector<int> order;
        if (interlaced) {
            for (auto [first, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
                for (int y = first; y < height; y += step) order.push_back(y);
        } else {
            for (int y = 0; y < height; ++y) order.push_back(y);
        }
        for (int y : order) {
            std::vector<GifPixelType> line = rows[static_cast<std::size_t>(y)];
            EGifPutLine(gif_, line.data(), width);
        }
    }
    // A frame that declares its size and holds only its first pixels.
    void lyingFrame(int left, int width, int height, bool interlaced) {
        EGifPutImageDesc(gif_, left, 0, width, height, interlaced, nullptr);
        GifPixelType pixels[8] = {};
        EGifPutLine(gif_, pixels, 8);
    }
    Bytes finish() {
        int error = 0;
        EGifCloseFile(gif_, &error);
        return bytes_;
    }

private:
    static int write(GifFileType* gif, const GifByteType* data, int count) {
        auto* out = static_cast<Bytes*>(gif->UserData);
        out->insert(out->end(), data, data + count);
        return count;
    }
    static ColorMapObject* colorMap(const std::vector<Rgba>& colors) {
        int size = 2;
        while (size < static_cast<int>(colors.size())) size *= 2;
        std::vector<GifColorType> entries(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
        for (std::size_t i = 0; i < colors.size(); ++i) entries[i] = {colors[i][0], colors[i][1], colors[i][2]};
        return GifMakeMapObject(size, entries.data());
    }
    GifFileType* gif_ = nullptr;
    Bytes bytes_;
};

constexpr Rgba Red{255, 0, 0, 255}, Green{0, 255, 0, 255}, Blue{0, 0, 255, 255}, White{255, 255, 255, 255};
constexpr Rgba Clear{0, 0, 0, 0};
const std::vector<Rgba> Colors = {Red, Green, Blue, White};

using Rows = std::vector<std::vector<GifPixelType>>;

// A w x h frame whose pixel (x, y) is colour (x + y) % 4.
Rows diagonal(int width, int height) {
    Rows rows(static_cast<std::size_t>(height), std::vector<GifPixelType>(static_cast<std::size_t>(width)));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = static_cast<GifPixelType>((x + y) % 4);
    return rows;
}

Bytes plainGif(int width, int height, bool interlaced = false) {
    GifWriter gif(width, height, Colors);
    gif.frame(0, 0, width, diagonal(width, height), interlaced);
    return gif.finish();
}

void expectDiagonal(const CopySink& sink, int width, int height) {
    ASSERT_EQ(sink.shape.width, width);
    ASSERT_EQ(sink.shape.height, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) ASSERT_EQ(sink.at(x, y), Colors[static_cast<std::size_t>((x + y) % 4)]) << x << "," << y;
}

Decoded decodeGif(const Bytes& bytes, const decode::DecodeRequest& request = ordinaryRequest()) {
    return decodeBytes(decode::decodeGif, bytes, request);
}

}  // namespace

TEST(GifDecoderTest, FramesInBothRowOrdersComeOutTopToBottom) {
    for (bool interlaced : {false, true})
        for (auto [width, height] : {std::pair{1, 1}, {7, 3}, {5, 9}, {13, 17}}) {
            const Decoded d = decodeGif(plainGif(width, height, interlaced));
            ASSERT_EQ(d.failure, std::nullopt) << interlaced << " " << width << "x" << height;
            EXPECT_EQ(d.sink.begins, 1);
            EXPECT_EQ(d.sink.rows, height);
            EXPECT_TRUE(d.sink.rowsInOrder);
            EXPECT_EQ(d.sink.layout, decode::SamplesIndexed8);
            EXPECT_EQ(d.sink.shape.orientation, 1);
            expectDiagonal(d.sink, width, height);
        }
}

// The screen around a smaller frame and the frame's transparent index are
// transparent, as a browser shows them.
TEST(GifDecoderTest, FrameIsPlacedOnTransparentScreen) {
    for (bool interlaced : {false, true}) {
        GifWriter gif(6, 5, Colors);
        gif.transparentIndex(1);
        gif.frame(2, 1, 3, {{0, 1, 2}, {3, 3, 1}}, interlaced);
        const Decoded d = decodeGif(gif.finish());
        ASSERT_EQ(d.failure, std::nullopt);
        ASSERT_EQ(d.sink.shape.width, 6);
        ASSERT_EQ(d.sink.shape.height, 5);
        EXPECT_EQ(d.sink.rows, 5);
        const std::vector<std::vector<Rgba>> expected = {
            {Clear, Clear, Clear, Clear, Clear, Clear},
            {Clear, Clear, Red, Clear, Blue, Clear},
            {Clear, Clear, White, White, Clear, Clear},
            {Clear, Clear, Clear, Clear, Clear, Clear},
            {Clear, Clear, Clear, Clear, Clear, Clear},
        };
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) EXPECT_EQ(d.sink.at(x, y), expected[std::size_t(y)][std::size_t(x)]) << x << "," << y;
    }
}

// Around a frame whose 256 colours are all colours, the screen is clear
// in RGBA rows; with an index to spare, in index rows.
TEST(GifDecoderTest, ClearScreenNeedsAFreeIndexOrRgba) {
    for (int colourCount : {256, 128}) {
        std::vector<Rgba> colours(static_cast<std::size_t>(colourCount));
        for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = {std::uint8_t(i), std::uint8_t(255 - i), 7, 255};
        GifWriter gif(4, 3, colours);
        gif.frame(1, 1, 2, {{100, 127}});
        const Decoded d = decodeGif(gif.finish());
        ASSERT_EQ(d.failure, std::nullopt) << colourCount;
        EXPECT_EQ(d.sink.layout, colourCount == 256 ? decode::SamplesRgba8 : decode::SamplesIndexed8);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                const Rgba want = y != 1 || x == 0 || x == 3 ? Clear : x == 1 ? colours[100] : colours[127];
                EXPECT_EQ(d.sink.at(x, y), want) << colourCount << " " << x << "," << y;
            }
    }
}

// The logical screen is the picture: a frame reaching past it is clipped,
// as the animation's canvas clips it; a screen that states a side of 0
// takes it from the frame's far edge.
TEST(GifDecoderTest, TheFrameIsClippedToTheScreen) {
    struct Case {
        int screenWidth, screenHeight;
        int width, height;  // of the picture
    } cases[] = {{0, 0, 4, 3}, {2, 2, 2, 2}, {4, 1, 4, 1}, {3, 0, 3, 3}};
    for (const Case& c : cases) {
        GifWriter gif(c.screenWidth, c.screenHeight, Colors);
        gif.frame(1, 1, 3, {{0, 1, 2}, {3, 0, 1}});
        const Decoded d = decodeGif(gif.finish());
        ASSERT_EQ(d.failure, std::nullopt) << c.screenWidth;
        ASSERT_EQ(d.sink.shape.width, c.width) << c.screenWidth;
        ASSERT_EQ(d.sink.shape.height, c.height) << c.screenWidth;
        EXPECT_EQ(d.sink.at(0, 0), Clear);
        if (c.height > 1) {
            EXPECT_EQ(d.sink.at(1, 1), Red) << c.screenWidth;
        }
        if (c.width > 3 && c.height > 2) {
            EXPECT_EQ(d.sink.at(3, 2), Green);
        }
        if (c.height == 1) {
            EXPECT_EQ(d.sink.at(3, 0), Clear);
        }
    }
}

// The frame's own colour map wins; only the first frame is read, so a
// damaged second one does not matter.
TEST(GifDecoderTest, FirstFrameWithItsLocalColours) {
    GifWriter gif(2, 1, Colors);
    gif.frame(0, 0, 2, {{0, 1}}, false, {White, Blue});
    gif.frame(0, 0, 2, {{1, 0}}, false, Colors);  // a map of its own too: giflib's encoder loses a previous one otherwise
    Bytes bytes = gif.finish();
    const Decoded d = decodeGif(bytes);
    ASSERT_EQ(d.failure, std::nullopt);
    EXPECT_EQ(d.sink.at(0, 0), White);
    EXPECT_EQ(d.sink.at(1, 0), Blue);
    bytes.resize(bytes.size() - 4);  // the second frame cut
    EXPECT_EQ(decodeGif(bytes).failure, std::nullopt);
}

// Every cut before the last byte (the trailer, which we need not read)
// loses pixels or the frame's end and is damaged; none hands on a whole picture.
TEST(GifDecoderTest, CutFilesAreRefused) {
    for (bool interlaced : {false, true}) {
        const Bytes whole = plainGif(40, 30, interlaced);
        for (std::size_t size = 0; size + 1 < whole.size(); ++size) {
            Decoded d;
            EXPECT_EQ(standardErrorOf([&] { d = decodeGif(cut(whole, size)); }), "") << size;
            ASSERT_TRUE(d.failure.has_value()) << interlaced << " " << size;
            EXPECT_NE(d.failure, DecodeTooLarge) << size;
            if (size >= 13) {
                EXPECT_EQ(d.failure, DecodeDamaged) << size;  // past the screen descriptor
            }
        }
        const Decoded noTrailer = decodeGif(cut(whole, whole.size() - 1));
        ASSERT_EQ(noTrailer.failure, std::nullopt);
        expectDiagonal(noTrailer.sink, 40, 30);
    }
}

TEST(GifDecoderTest, DamagedAndForeignFilesAreRefused) {
    struct Case {
        std::string name;
        Bytes bytes;
        DecodeFailure failure;
    };
    Bytes noColours = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x00, 0, 0,  // no global map
                       0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0x00,                    // a frame with none either
                       0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    Bytes noFrame = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255, 0x3B};
    Bytes emptyFrame = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
                        0x2C, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    Bytes badRecord = plainGif(2, 2);
    badRecord[13 + 12] = 0x99;  // after the screen and its four-colour map: neither frame nor extension
    const std::vector<Case> cases = {
        {"no colour map anywhere", noColours, DecodeDamaged},
        {"the trailer before any frame", noFrame, DecodeDamaged},
        {"a 0 x 0 frame", emptyFrame, DecodeDamaged},
        {"an unknown record", badRecord, DecodeDamaged},
        {"a PNG", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'}, DecodeNotPicture},
        {"text", Bytes(100, 'x'), DecodeNotPicture},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeGif(c.bytes).failure, c.failure) << c.name;
        EXPECT_EQ(decodeGif(c.bytes).failure, c.failure) << c.name << ", again";
    }
}

// Huge declared sizes are refused before anything of their size is made,
// fast; a frame within the limits whose data is missing is damaged, fast.
TEST(GifDecoderTest, LyingSizesAreRefusedFast) {
    struct Case {
        std::string name;
        int screenWidth, screenHeight, left, frameWidth, frameHeight;  // the frame holds 8 pixels
        DecodeFailure failure;
    };
    const std::vector<Case> cases = {
        {"65535 x 65535 screen", 65535, 65535, 0, 1, 1, DecodeTooLarge},
        {"1 x 1 screen, 65535 x 65535 frame", 1, 1, 0, 65535, 65535, DecodeTooLarge},
        {"frame placed far right of its screen", 1, 10000, 65000, 10, 10000, DecodeDamaged},  // clipped to nothing, still read
        {"9999 x 9999 frame without data", 9999, 9999, 0, 9999, 9999, DecodeDamaged},
    };
    for (const Case& c : cases)
        for (bool interlaced : {false, true}) {
            GifWriter gif(c.screenWidth, c.screenHeight, Colors);
            gif.lyingFrame(c.left, c.frameWidth, c.frameHeight, interlaced);
            const Bytes bytes = gif.finish();
            const Decoded d = decodeGif(bytes);
            EXPECT_EQ(d.failure, c.failure) << c.name << " " << interlaced;
            EXPECT_LT(d.seconds, 1.0) << c.name;
            EXPECT_EQ(d.sink.begins, c.failure == DecodeTooLarge ? 0 : 1) << c.name;
            EXPECT_LT(decodePeakMegabytes(decode::decodeGif, bytes), 100) << c.name;
        }
    // The frame an interlaced GIF gathers counts against the memory allowed.
    decode::DecodeRequest tight = ordinaryRequest();
    tight.maxLibraryBytes = 40 * 30 - 1;
    EXPECT_EQ(decodeGif(plainGif(40, 30, true), tight).failure, DecodeTooLarge);
    EXPECT_EQ(decodeGif(plainGif(40, 30, false), tight).failure, std::nullopt);
}
