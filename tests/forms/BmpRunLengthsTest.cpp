// RLE8 and RLE4 BMPs: streams written here byte by byte, and RLE8 files
// written by ImageMagick, each checked against ImageMagick's own decode and
// against the cells of the same picture as a PNG.
#include <gtest/gtest.h>
#include <png.h>

#include <string>

#include "support/DecodeFixture.h"
#include "support/TempDir.h"
#include "forms/Bmp.h"
#include "forms/DecodePicture.h"
#include "pipeline/CellSink.h"

using namespace decodetest;

namespace {

constexpr std::uint32_t Rle8 = 1, Rle4 = 2;

// Palette entry i, distinct for every i below 256.
Rgba paletteColor(unsigned i) {
    return {static_cast<std::uint8_t>(i * 40 + 3), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i * 7 + 1), 255};
}


// A BMP with a 40-byte header, `colors` palette entries and the stream as
// its pixels.
Bytes rleBmpOf(int width, int height, int bits, std::uint32_t compression, const Bytes& stream, int colors = 16) {
    const auto offset = static_cast<std::uint32_t>(14 + 40 + colors * 4);
    Bytes b{'B', 'M'};
    put32(b, offset + static_cast<std::uint32_t>(stream.size()));
    put32(b, 0);                                       // reserved
    put32(b, offset);                                  // where the pixels start
    put32(b, 40);                                      // header size
    put32(b, static_cast<std::uint32_t>(width));
    put32(b, static_cast<std::uint32_t>(height));      // positive: bottom-up
    put16(b, 1);                                       // planes
    put16(b, static_cast<unsigned>(bits));
    put32(b, compression);
    put32(b, static_cast<std::uint32_t>(stream.size()));  // size of the pixels
    put32(b, 2835);                                    // pixels a metre, across and down
    put32(b, 2835);
    put32(b, static_cast<std::uint32_t>(colors));      // palette entries
    put32(b, 0);                                       // important colours
    for (int i = 0; i < colors; ++i) {
        const Rgba c = paletteColor(unsigned(i));
        b.insert(b.end(), {c[2], c[1], c[0], 0});       // B G R x
    }
    b.insert(b.end(), stream.begin(), stream.end());
    return b;
}

// A stream and the upright picture it draws, top row first: a hex digit is
// a palette index, '.' a pixel the stream leaves (transparent).
struct StreamCase {
    const char* name;
    int bits;
    std::vector<std::string> upright;
    Bytes stream;
};

const StreamCase& rle4Case() {
    static const StreamCase c{
        "RLE4: runs, absolute, padding, delta, end of bitmap", 4,
        {"...c...",
         ".......",
         "abababa",
         "3456788",
         "1212121"},
        {
            0x07, 0x12,                          // bottom row: 7 pixels alternating 1 and 2
            0x00, 0x00,                          // end of line
            0x00, 0x05, 0x34, 0x56, 0x70, 0x00,  // absolute: 5 pixels 3 4 5 6 7, padded to 4 bytes
            0x02, 0x88,                          // 2 pixels of 8
            0x00, 0x00,                          // end of line
            0x08, 0xAB,                          // 8 pixels a b ..., the last in the row's padding
            0x00, 0x00,                          // end of line
            0x00, 0x02, 0x03, 0x01,              // delta: 3 right, 1 row up (this row left whole)
            0x01, 0xC0,                          // 1 pixel of c at x = 3
            0x00, 0x01,                          // end of bitmap: the rest left
        }};
    return c;
}

const StreamCase& rle8Case() {
    static const StreamCase c{
        "RLE8: delta along a row, odd absolute run, end of line mid-row", 8,
        {"999999",
         "123...",
         "55..77"},
        {
            0x02, 0x05,                    // bottom row: 2 pixels of 5
            0x00, 0x02, 0x02, 0x00,        // delta: 2 right, same row
            0x02, 0x07,                    // 2 pixels of 7
            0x00, 0x00,                    // end of line
            0x00, 0x03, 0x01, 0x02, 0x03,  // absolute: 3 pixels 1 2 3
            0x00,                          // its padding to an even count
            0x00, 0x00,                    // end of line: the rest of the row left
            0x06, 0x09,                    // 6 pixels of 9
            0x00, 0x00,                    // end of line
            0x00, 0x01,                    // end of bitmap
        }};
    return c;
}

int widthOf(const StreamCase& c) { return static_cast<int>(c.upright[0].size()); }
int heightOf(const StreamCase& c) { return static_cast<int>(c.upright.size()); }
Bytes bmpOf(const StreamCase& c) { return rleBmpOf(widthOf(c), heightOf(c), c.bits, c.bits == 8 ? Rle8 : Rle4, c.stream); }

Rgba wantedAt(const StreamCase& c, int x, int y) {
    const char k = c.upright[std::size_t(y)][std::size_t(x)];
    return k == '.' ? Rgba{} : paletteColor(unsigned(std::stoi(std::string(1, k), nullptr, 16)));
}

// The stored pixel of a bottom-up file at upright (x, y).
Rgba storedAt(const CopySink& sink, int x, int y) { return sink.at(x, sink.shape.height - 1 - y); }

bool haveImageMagick() { return std::system("command -v convert > /dev/null 2>&1") == 0; }

// ImageMagick's own decode of a file, as straight RGBA upright.
std::vector<Rgba> imageMagickPixels(const std::string& file, int width, int height) {
    const std::string raw = file + ".rgba";
    const std::string command = "convert '" + file + "' -depth 8 'RGBA:" + raw + "'";
    if (std::system(command.c_str()) != 0) return {};
    const Bytes bytes = readBytes(raw);
    if (bytes.size() != std::size_t(width) * std::size_t(height) * 4) return {};
    std::vector<Rgba> pixels(std::size_t(width) * std::size_t(height));
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = {bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]};
    return pixels;
}

// An upright straight-RGBA picture as a PNG, by libpng.
bool writePng(const std::string& file, const std::vector<Rgba>& pixels, int width, int height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

imaging::CellAverages cellsOf(const std::string& file, imaging::FitMode fit) {
    decode::CellSink sink(fit);
    EXPECT_EQ(decode::decodePictureFile(file, decode::importRequest(), sink), std::nullopt) << file;
    EXPECT_TRUE(sink.complete()) << file;
    return sink.averages({0.2f, 0.3f, 0.4f});
}

void expectSameCells(const std::string& bmp, const std::string& png) {
    for (imaging::FitMode fit : {imaging::FitCrop, imaging::FitPad, imaging::FitStretch}) {
        const imaging::CellAverages a = cellsOf(bmp, fit), b = cellsOf(png, fit);
        for (std::size_t k = 0; k < a.linear.size(); ++k) {
            ASSERT_NEAR(a.linear[k].red, b.linear[k].red, 1e-6) << bmp << " fit " << fit << " cell " << k;
            ASSERT_NEAR(a.linear[k].green, b.linear[k].green, 1e-6) << bmp << " cell " << k;
            ASSERT_NEAR(a.linear[k].blue, b.linear[k].blue, 1e-6) << bmp << " cell " << k;
            ASSERT_NEAR(a.coverage[k], b.coverage[k], 1e-6) << bmp << " cell " << k;
        }
    }
}

}  // namespace

// Every code of both depths draws what it says; what the stream leaves is
// transparent; the rows come bottom-up as RGBA. ImageMagick decodes the
// same files to the same colours where the stream sets them (it paints the
// pixels left with palette entry 0), and the picture gives the cells of
// the same picture as a PNG.
TEST(BmpRunLengths, EveryCodeDrawsWhatItSays) {
    TempDir dir;
    for (const StreamCase* c : {&rle4Case(), &rle8Case()}) {
        const int width = widthOf(*c), height = heightOf(*c);
        const Bytes bmp = bmpOf(*c);
        const Decoded d = decodeBytes(decode::decodeBmp, bmp);
        ASSERT_FALSE(d.failure) << c->name;
        EXPECT_EQ(d.sink.shape.orientation, 4) << c->name;
        EXPECT_EQ(d.sink.layout, decode::SamplesRgba8) << c->name;
        std::vector<Rgba> upright;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                upright.push_back(wantedAt(*c, x, y));
                ASSERT_EQ(storedAt(d.sink, x, y), upright.back()) << c->name << " " << x << "," << y;
            }
        // The RLE8 stream ends its last row by an end of line: without the
        // end of bitmap after it, the picture is the same.
        if (c == &rle8Case()) {
            const Decoded noEnd = decodeBytes(decode::decodeBmp, cut(bmp, bmp.size() - 2));
            ASSERT_FALSE(noEnd.failure) << c->name;
            EXPECT_EQ(noEnd.sink.pixels, d.sink.pixels) << c->name;
        }

        const std::string file = dir.file(std::string(c->bits == 8 ? "rle8" : "rle4") + ".bmp");
        writeBytes(file, bmp);
        ASSERT_TRUE(writePng(file + ".png", upright, width, height));
        expectSameCells(file, file + ".png");
        if (!haveImageMagick()) continue;
        // ImageMagick reads two bytes past an end of bitmap that comes before
        // the last row's end of line, and calls the file cut without them
        // (and one whose size field is not its size lying).
        Bytes padded = bmp;
        padded.insert(padded.end(), {0x00, 0x00});
        for (int k = 0; k < 4; ++k) padded[std::size_t(2 + k)] = static_cast<std::uint8_t>(padded.size() >> (8 * k));
        writeBytes(file + ".magick.bmp", padded);
        EXPECT_EQ(decodeBytes(decode::decodeBmp, padded).sink.pixels, d.sink.pixels) << c->name;
        const std::vector<Rgba> theirs = imageMagickPixels(file + ".magick.bmp", width, height);
        ASSERT_EQ(theirs.size(), upright.size()) << c->name;
        for (std::size_t i = 0; i < upright.size(); ++i) {
            if (upright[i][3] != 0) {
                ASSERT_EQ(theirs[i], upright[i]) << c->name << " pixel " << i;
            }
        }
    }
}

// ImageMagick's RLE8 writer (whose runs cover each row's padding) on a
// picture of flat runs and single pixels: its decode and ours agree pixel
// for pixel, and the cells are those of the same picture as a PNG.
TEST(BmpRunLengths, ImageMagicksRle8FilesAsItReadsThem) {
    if (!haveImageMagick()) GTEST_SKIP() << "no ImageMagick";
    TempDir dir;
    for (const auto& [width, height] : {std::pair{37, 21}, std::pair{300, 200}, std::pair{2, 90}}) {
        // Flat runs of 40 colours with a pixel of another every so often, as a binary PPM.
        std::string ppm = "P6 " + std::to_string(width) + " " + std::to_string(height) + " 255\n";
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned i = (x * 7 + y * 13) % 11 == 0 ? unsigned(x + y) % 40 : unsigned(x / 9 + y / 4) % 40;
                const Rgba c = paletteColor(i);
                ppm.append({char(c[0]), char(c[1]), char(c[2])});
            }
        const std::string source = dir.file("source.ppm"), file = dir.file("magick.bmp");
        writeBytes(source, Bytes(ppm.begin(), ppm.end()));
        ASSERT_EQ(std::system(("convert '" + source + "' -type Palette -compress RLE 'BMP3:" + file + "'").c_str()), 0);
        const Bytes bmp = readBytes(file);
        ASSERT_GT(bmp.size(), 34u);
        ASSERT_EQ(bmp[30], Rle8) << "ImageMagick wrote no RLE8";
        const Decoded d = decodeBytes(decode::decodeBmp, bmp);
        ASSERT_FALSE(d.failure) << width;
        const std::vector<Rgba> theirs = imageMagickPixels(file, width, height);
        ASSERT_EQ(theirs.size(), std::size_t(width * height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(storedAt(d.sink, x, y), theirs[std::size_t(y * width + x)]) << width << " at " << x << "," << y;
        ASSERT_TRUE(writePng(file + ".png", theirs, width, height));
        expectSameCells(file, file + ".png");
    }
}

// Cut anywhere before its last row has ended, a stream is damaged, and so
// is one that lies about what it holds; either before any row is handed on.
TEST(BmpRunLengths, CutAndLyingStreamsAreDamaged) {
    for (const StreamCase* c : {&rle4Case(), &rle8Case()}) {
        const Bytes bmp = bmpOf(*c);
        const std::size_t lastRowEnded = bmp.size() - 2;  // neither has ended every row before its last code
        for (std::size_t size = 0; size < lastRowEnded; ++size) {
            const Decoded d = decodeBytes(decode::decodeBmp, cut(bmp, size));
            ASSERT_EQ(d.failure, DecodeDamaged) << c->name << " cut to " << size;
            ASSERT_EQ(d.sink.begins, 0) << c->name << " cut to " << size;
        }
    }
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // A 6 x 2 RLE8 picture: rows of 6 pixels and 2 of padding.
    const auto rle8 = [](const Bytes& stream) { return rleBmpOf(6, 2, 8, Rle8, stream); };
    const Case cases[] = {
        {"an encoded run past the padding", rle8({0x09, 0x01, 0x00, 0x01})},
        {"two runs past the padding", rle8({0x05, 0x01, 0x04, 0x01, 0x00, 0x01})},
        {"an absolute run past the padding", rle8({0x00, 0x09, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x00, 0x00, 0x01})},
        {"a delta past the padding", rle8({0x00, 0x02, 0x09, 0x00, 0x00, 0x01})},
        {"a delta above the top row", rle8({0x00, 0x02, 0x00, 0x03, 0x00, 0x01})},
        {"pixels above the top row", rle8({0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x01})},
        {"an end of line above the top row", rle8({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01})},
        {"an absolute run cut by the file's end", rle8({0x00, 0x04, 1, 2})},
        {"a delta cut by the file's end", rle8({0x00, 0x02, 0x01})},
        {"no end at all", rle8({0x06, 0x01, 0x00, 0x00, 0x06, 0x01})},
        {"an empty stream", rle8({})},
        {"an RLE4 run past the padding", rleBmpOf(6, 2, 4, Rle4, {0x09, 0x12, 0x00, 0x01})},
        {"RLE8 on 4 bits", rleBmpOf(6, 2, 4, Rle8, {0x00, 0x01})},
        {"RLE4 on 8 bits", rleBmpOf(6, 2, 8, Rle4, {0x00, 0x01})},
        {"RLE8 on 24 bits", rleBmpOf(6, 2, 24, Rle8, {0x00, 0x01}, 0)},
        {"top-down run lengths", rleBmpOf(6, -2, 8, Rle8, {0x00, 0x01})},
    };
    for (const Case& c : cases) {
        const Decoded d = decodeBytes(decode::decodeBmp, c.bytes);
        EXPECT_EQ(d.failure, DecodeDamaged) << c.name;
        EXPECT_EQ(d.sink.begins, 0) << c.name;
    }
    // The same bytes within the limits decode: what the cases above break.
    for (const Bytes& sound : {rle8({0x08, 0x01, 0x00, 0x01}), rle8({0x00, 0x02, 0x08, 0x01, 0x00, 0x01}),
                               rle8({0x00, 0x00, 0x00, 0x00, 0x00, 0x01}), rle8({0x00, 0x02, 0x00, 0x02, 0x00, 0x01})})
        EXPECT_FALSE(decodeBytes(decode::decodeBmp, sound).failure);
}

// An index past the palette is transparent black, as in uncompressed files.
TEST(BmpRunLengths, IndicesPastThePaletteAreTransparent) {
    const Decoded d = decodeBytes(decode::decodeBmp, rleBmpOf(3, 1, 8, Rle8, {0x01, 0x02, 0x02, 0xC8, 0x00, 0x01}, 4));
    ASSERT_FALSE(d.failure);
    EXPECT_EQ(d.sink.at(0, 0), paletteColor(2));
    EXPECT_EQ(d.sink.at(1, 0), Rgba{});
    EXPECT_EQ(d.sink.at(2, 0), Rgba{});
}
