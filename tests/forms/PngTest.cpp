// The PNG decoder on files written here by libpng's own writer, and the PNG
// writer's chunks and pixels as libpng reads them back.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include "support/DecodeFixture.h"
#include "support/ImageExportFixture.h"
#include "support/ExifBlock.h"
#include "forms/Bmp.h"
#include "forms/Png.h"

using namespace decodetest;

namespace {

struct PngRecipe {
    int width = 20, height = 10;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    double gamma = 0;       // written as gAMA when set
    bool srgb = false;      // an sRGB chunk
    int orientation = 0;    // an eXIf chunk when set
};

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Sample s of pixel x in row y: a pattern every channel and depth can hold.
unsigned sampleAt(const PngRecipe& recipe, int x, int y, int s) {
    const unsigned most = (1u << recipe.bitDepth) - 1;
    return (unsigned(x * 37 + y * 101 + s * 59) * 2654435761u >> 7) % (most + 1);
}

Bytes pngOf(const PngRecipe& recipe) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_IHDR(png, info, static_cast<png_uint_32>(recipe.width), static_cast<png_uint_32>(recipe.height), recipe.bitDepth,
                 recipe.colorType, recipe.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (recipe.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_color colors[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        png_set_PLTE(png, info, colors, 4);
        png_byte alpha[4] = {255, 128, 0, 255};
        png_set_tRNS(png, info, alpha, 4, nullptr);
    }
    if (recipe.gamma > 0) png_set_gAMA(png, info, recipe.gamma);
    if (recipe.srgb) png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    std::vector<std::uint8_t> exif;
    if (recipe.orientation) {
        exif = usualBlock(true, static_cast<unsigned>(recipe.orientation));
        png_set_eXIf_1(png, info, static_cast<png_uint_32>(exif.size()), exif.data());
    }
    png_write_info(png, info);
    const int channels = recipe.colorType == PNG_COLOR_TYPE_RGB ? 3 : recipe.colorType == PNG_COLOR_TYPE_RGBA ? 4
                         : recipe.colorType == PNG_COLOR_TYPE_GA ? 2 : 1;
    std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(recipe.height));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < recipe.height; ++y) {
        auto& row = rows[static_cast<std::size_t>(y)];
        row.assign(static_cast<std::size_t>(recipe.width * channels * 2 + 8), 0);
        for (int x = 0; x < recipe.width; ++x)
            for (int s = 0; s < channels; ++s) {
                const unsigned v = sampleAt(recipe, x, y, s);
                const int i = x * channels + s;
                if (recipe.bitDepth == 16) {
                    row[static_cast<std::size_t>(2 * i)] = static_cast<png_byte>(v >> 8);
                    row[static_cast<std::size_t>(2 * i + 1)] = static_cast<png_byte>(v);
                } else if (recipe.bitDepth == 8) {
                    row[static_cast<std::size_t>(i)] = static_cast<png_byte>(v);
                } else {  // packed, leftmost in the high bits
                    const int perByte = 8 / recipe.bitDepth;
                    row[static_cast<std::size_t>(i / perByte)] |=
                        static_cast<png_byte>(v << (8 - recipe.bitDepth * (i % perByte + 1)));
                }
            }
        pointers.push_back(row.data());
    }
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Where the last IDAT chunk ends: a cut after it loses no pixel.
std::size_t endOfPixels(const Bytes& png) {
    std::size_t at = 8, end = 0;
    while (at + 8 <= png.size()) {
        const std::size_t length = std::size_t(png[at]) << 24 | std::size_t(png[at + 1]) << 16 | std::size_t(png[at + 2]) << 8 | png[at + 3];
        if (std::equal(png.begin() + static_cast<long>(at + 4), png.begin() + static_cast<long>(at + 8), "IDAT")) end = at + 12 + length;
        at += 12 + length;
    }
    return end;
}

// Keeps the 16-bit samples of every row.
class DeepSink : public decode::RowSink {
public:
    void begin(const decode::PictureShape& s) override { shape = s; }
    void row(int, const decode::RowSamples& r) override {
        const auto* w = static_cast<const std::uint16_t*>(r.samples);
        layout = r.layout;
        samples.insert(samples.end(), w, w + shape.width * 3);
    }
    decode::PictureShape shape;
    decode::SampleLayout layout = decode::SamplesRgb8;
    std::vector<std::uint16_t> samples;
};

}  // namespace

// Every colour type and depth comes out as its samples: palettes and tRNS
// as RGBA, small grey depths as 8 bits, interlaced ones in row order.
TEST(PngDecoder, EveryColourTypeAndDepth) {
    struct Case {
        int colorType, bitDepth;
        decode::SampleLayout layout;
    };
    const Case cases[] = {
        {PNG_COLOR_TYPE_RGB, 8, decode::SamplesRgb8},       {PNG_COLOR_TYPE_RGBA, 8, decode::SamplesRgba8},
        {PNG_COLOR_TYPE_GRAY, 8, decode::SamplesGrey8},     {PNG_COLOR_TYPE_GA, 8, decode::SamplesGreyAlpha8},
        {PNG_COLOR_TYPE_GRAY, 1, decode::SamplesGrey8},     {PNG_COLOR_TYPE_GRAY, 4, decode::SamplesGrey8},
        {PNG_COLOR_TYPE_PALETTE, 2, decode::SamplesRgba8},  {PNG_COLOR_TYPE_RGB, 16, decode::SamplesRgb16},
        {PNG_COLOR_TYPE_RGBA, 16, decode::SamplesRgba16},   {PNG_COLOR_TYPE_GRAY, 16, decode::SamplesGrey16},
        {PNG_COLOR_TYPE_GA, 16, decode::SamplesGreyAlpha16},
    };
    for (bool interlaced : {false, true})
        for (const Case& c : cases) {
            PngRecipe recipe;
            recipe.colorType = c.colorType;
            recipe.bitDepth = c.bitDepth;
            recipe.interlaced = interlaced;
            const Decoded d = decodeBytes(decode::decodePng, pngOf(recipe));
            ASSERT_FALSE(d.failure) << c.colorType << " " << c.bitDepth;
            EXPECT_EQ(d.sink.layout, c.layout);
            EXPECT_EQ(d.sink.rows, recipe.height);
            EXPECT_TRUE(d.sink.rowsInOrder);
            if (c.colorType == PNG_COLOR_TYPE_RGB && c.bitDepth == 8) {
                for (int y = 0; y < recipe.height; ++y)
                    for (int x = 0; x < recipe.width; ++x)
                        ASSERT_EQ(d.sink.at(x, y)[1], sampleAt(recipe, x, y, 1)) << x << "," << y;
            }
            if (c.colorType == PNG_COLOR_TYPE_PALETTE) {
                const Rgba p = d.sink.at(3, 2);
                const unsigned index = sampleAt(recipe, 3, 2, 0);
                const std::uint8_t alpha[4] = {255, 128, 0, 255};
                EXPECT_EQ(p[3], alpha[index]);
            }
        }
}

// 16-bit samples reach the sink whole, in the machine's byte order.
TEST(PngDecoder, SixteenBitSamplesAtFullPrecision) {
    PngRecipe recipe;
    recipe.bitDepth = 16;
    const Bytes png = pngOf(recipe);
    const File file = fileOf(png);
    DeepSink sink;
    ASSERT_FALSE(decode::decodePng(file.get(), ordinaryRequest(), sink));
    ASSERT_EQ(sink.layout, decode::SamplesRgb16);
    ASSERT_EQ(sink.samples.size(), std::size_t(recipe.width * recipe.height * 3));
    for (int y = 0; y < recipe.height; ++y)
        for (int x = 0; x < recipe.width; ++x)
            ASSERT_EQ(sink.samples[std::size_t((y * recipe.width + x) * 3 + 2)], sampleAt(recipe, x, y, 2)) << x << "," << y;
}

// gAMA gives the transfer unless sRGB (or iCCP) says sRGB or the gamma is
// the 1/2.2 that stands for it; the eXIf chunk gives the orientation.
TEST(PngDecoder, GammaAndOrientationChunks) {
    struct Case {
        double gamma;
        bool srgb;
        int orientation;
        bool wantSrgb;
    };
    const Case cases[] = {{0, false, 0, true},       {1.0, false, 6, false},   {0.5, false, 3, false},
                          {0.45455, false, 2, true}, {0.45455, true, 8, true}};
    for (const Case& c : cases) {
        PngRecipe recipe;
        recipe.gamma = c.gamma;
        recipe.srgb = c.srgb;
        recipe.orientation = c.orientation;
        const Decoded d = decodeBytes(decode::decodePng, pngOf(recipe));
        ASSERT_FALSE(d.failure);
        EXPECT_EQ(d.sink.shape.transfer.srgb, c.wantSrgb) << c.gamma;
        if (!c.wantSrgb) {
            EXPECT_NEAR(d.sink.shape.transfer.gamma, c.gamma, 1e-5);
        }
        EXPECT_EQ(d.sink.shape.orientation, c.orientation ? c.orientation : 1);
    }
}

// Cut anywhere before its last pixel data, a PNG is damaged, and nothing
// is printed; cut after it, it imports whole.
TEST(PngDecoder, CutFilesAreRefusedSilently) {
    for (bool interlaced : {false, true}) {
        PngRecipe recipe;
        recipe.width = 64;
        recipe.height = 40;
        recipe.interlaced = interlaced;
        const Bytes png = pngOf(recipe);
        const std::size_t pixelsEnd = endOfPixels(png);
        ASSERT_GT(pixelsEnd, 100u);
        for (std::size_t size = 1; size < png.size(); size += (size < 80 ? 1 : 7)) {
            std::optional<DecodeFailure> failure;
            const std::string said = standardErrorOf([&] { failure = decodeBytes(decode::decodePng, cut(png, size)).failure; });
            EXPECT_EQ(said, "") << size;
            if (size < pixelsEnd)
                EXPECT_EQ(failure, DecodeDamaged) << size << " of " << png.size();
            else
                EXPECT_FALSE(failure) << size;
        }
    }
}

// A bad checksum on a critical chunk is damage; on an ancillary one it is
// ignored, silently.
TEST(PngDecoder, ChecksumsOfChunks) {
    PngRecipe recipe;
    recipe.gamma = 0.45455;
    Bytes png = pngOf(recipe);
    Bytes badGamma = png, badData = png;
    const auto find = [&](const char* type) {
        return static_cast<std::size_t>(std::search(png.begin(), png.end(), type, type + 4) - png.begin());
    };
    badGamma[find("gAMA") + 4 + 4] ^= 1;  // the chunk's checksum
    badData[find("IDAT") + 6] ^= 0x40;
    std::optional<DecodeFailure> gamma, data;
    const std::string said = standardErrorOf([&] {
        gamma = decodeBytes(decode::decodePng, badGamma).failure;
        data = decodeBytes(decode::decodePng, badData).failure;
    });
    EXPECT_FALSE(gamma);
    EXPECT_EQ(data, DecodeDamaged);
    EXPECT_EQ(said, "");
}

// More than libpng's own million rows: taken, up to the request's limit.
TEST(PngDecoder, TallPicturesPastLibpngsRowLimit) {
    PngRecipe recipe;
    recipe.width = 1;
    recipe.height = 1'100'000;
    recipe.colorType = PNG_COLOR_TYPE_GRAY;
    const Bytes png = pngOf(recipe);
    ASSERT_FALSE(png.empty());
    const Decoded d = decodeBytes(decode::decodePng, png);
    ASSERT_FALSE(d.failure);
    EXPECT_EQ(d.sink.rows, 1'100'000);
    decode::DecodeRequest request = ordinaryRequest();
    request.maxPixels = 1'000'000;
    EXPECT_EQ(decodeBytes(decode::decodePng, png, request).failure, DecodeTooLarge);
}

// A header declaring more pixels than the limit, or an interlaced picture
// needing more memory than the library may take, is refused before any
// pixel, at once and with little memory.
TEST(PngDecoder, BombsAreTooLargeAtOnce) {
    PngRecipe recipe;
    recipe.width = 64;
    recipe.height = 64;
    recipe.bitDepth = 16;
    recipe.colorType = PNG_COLOR_TYPE_RGBA;
    Bytes png = pngOf(recipe);
    Bytes huge = png;
    // IHDR's width and height at bytes 16 and 20: 100000 x 100000, checksum left wrong on purpose
    // would be damage, so the checksum is made right.
    for (int at : {16, 20}) {
        huge[std::size_t(at)] = 0;
        huge[std::size_t(at) + 1] = 0x01;
        huge[std::size_t(at) + 2] = 0x86;
        huge[std::size_t(at) + 3] = 0xA0;
    }
    const uLong crc = crc32(crc32(0, nullptr, 0), huge.data() + 12, 17);
    for (int k = 0; k < 4; ++k) huge[29 + std::size_t(k)] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
    const Decoded d = decodeBytes(decode::decodePng, huge);
    EXPECT_EQ(d.failure, DecodeTooLarge);
    EXPECT_EQ(d.sink.begins, 0);
    EXPECT_LT(d.seconds, 1.0);
    EXPECT_LT(decodePeakMegabytes(decode::decodePng, huge), 20);

    // A text chunk claiming 1.7 GB in a file of 70 bytes: libpng would clear
    // that much before reading it; the library's memory limit refuses it.
    Bytes lying(png.begin(), png.begin() + 33);  // signature and IHDR
    for (std::uint8_t b : std::initializer_list<std::uint8_t>{0x65, 0x00, 0x00, 0xB1, 't', 'E', 'X', 't', 'd', 'a', 't', 'e'})
        lying.push_back(b);
    decode::DecodeRequest limited = ordinaryRequest();
    limited.maxLibraryBytes = 256'000'000;
    EXPECT_EQ(decodeBytes(decode::decodePng, lying, limited).failure, DecodeTooLarge);
    EXPECT_LT(decodePeakMegabytes(decode::decodePng, lying, limited), 20);

    PngRecipe interlaced = recipe;
    interlaced.interlaced = true;
    interlaced.width = 1000;
    interlaced.height = 1000;
    decode::DecodeRequest request = ordinaryRequest();
    request.maxLibraryBytes = 1'000'000;
    EXPECT_EQ(decodeBytes(decode::decodePng, pngOf(interlaced), request).failure, DecodeTooLarge);
}

namespace {

std::uint32_t be32(const std::uint8_t* p) { return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
struct Chunk {
    std::string type;
    Bytes data;
};

std::vector<Chunk> chunksOf(const Bytes& png) {
    std::vector<Chunk> chunks;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = be32(&png[at]);
        const std::uint8_t* type = &png[at + 4];
        chunks.push_back({std::string(type, type + 4), Bytes(type + 4, type + 4 + length)});
        EXPECT_EQ(crc32(0, type, 4 + length), be32(type + 4 + length)) << chunks.back().type;
        at += 12 + length;
    }
    return chunks;
}

// Decodes with libpng's own reader into 8-bit RGB rows, top row first.
Bytes decodeWithLibpng(const Bytes& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    image.format = PNG_FORMAT_RGB;
    Bytes pixels(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(image.width, 512u);
    EXPECT_EQ(image.height, 384u);
    return pixels;
}

}  // namespace

TEST_F(ImageExportTest, PngHasOnlyTheRequiredChunks) {
    paintAndRender(ViewIndexed);
    const auto png = encodePng(render());
    ASSERT_TRUE(png);
    const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_TRUE(std::equal(signature.begin(), signature.end(), png->begin()));
    const auto chunks = chunksOf(*png);
    ASSERT_GE(chunks.size(), 3u);
    EXPECT_EQ(chunks.front().type, "IHDR");
    EXPECT_EQ(chunks.back().type, "IEND");
    Bytes stream;
    for (std::size_t i = 1; i + 1 < chunks.size(); ++i) {
        EXPECT_EQ(chunks[i].type, "IDAT") << i;
        if (i + 2 < chunks.size()) {
            EXPECT_EQ(chunks[i].data.size(), 8192u) << i;
        }
        stream.insert(stream.end(), chunks[i].data.begin(), chunks[i].data.end());
    }
    const Bytes& ihdr = chunks.front().data;
    ASSERT_EQ(ihdr.size(), 13u);
    EXPECT_EQ(be32(&ihdr[0]), 512u);
    EXPECT_EQ(be32(&ihdr[4]), 384u);
    EXPECT_EQ(Bytes(ihdr.begin() + 8, ihdr.end()), (Bytes{8, 2, 0, 0, 0}));
    ASSERT_GE(stream.size(), 2u);
    EXPECT_EQ(stream[0], 0x78);
    EXPECT_EQ(stream[1], 0xDA);  // deflate, 32 KiB window, level 9
    Bytes raw(384 * 1537);
    uLongf rawSize = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &rawSize, stream.data(), stream.size()), Z_OK);
    ASSERT_EQ(rawSize, raw.size());
    for (int y = 0; y < 384; ++y) {
        ASSERT_EQ(raw[y * 1537], 0) << "filter byte of row " << y;
        const Pixel px = render().at(100, y);
        ASSERT_EQ(raw[y * 1537 + 1 + 300], redOf(px)) << y;
        ASSERT_EQ(raw[y * 1537 + 1 + 301], greenOf(px)) << y;
        ASSERT_EQ(raw[y * 1537 + 1 + 302], blueOf(px)) << y;
    }
}

// Two independent readers, libpng and our BMP layout, agree pixel for pixel,
// and neither holds the grid or the hover frame.
TEST_F(ImageExportTest, PngDecodesToTheSamePixelsAsTheBmp) {
    for (ViewMode mode : {ViewIndexed, ViewZx}) {
        paintAndRender(mode);
        ASSERT_TRUE(savePngFile({p.picture, render()}, dir.file("v.png")));
        ASSERT_TRUE(saveBmpFile({p.picture, render()}, dir.file("v.bmp")));
        const Bytes rgb = decodeWithLibpng(readBytes(dir.file("v.png")));
        const Bytes bmp = readBytes(dir.file("v.bmp"));
        ASSERT_EQ(rgb.size(), 512u * 384u * 3u);
        for (int y = 0; y < 384; ++y)
            for (int x = 0; x < 512; ++x) {
                const std::size_t png = (y * 512 + x) * 3, b = 54 + ((383 - y) * 512 + x) * 3;
                ASSERT_EQ(rgb[png], bmp[b + 2]) << x << "," << y;
                ASSERT_EQ(rgb[png + 1], bmp[b + 1]) << x << "," << y;
                ASSERT_EQ(rgb[png + 2], bmp[b]) << x << "," << y;
                const Pixel px = render().at(x, y);
                ASSERT_EQ(rgb[png], redOf(px));
                ASSERT_EQ(rgb[png + 1], greenOf(px));
                ASSERT_EQ(rgb[png + 2], blueOf(px));
            }
    }
}

TEST_F(ImageExportTest, FlatAndCheckerboardPictures) {
    p.picture.newPicture(2);
    p.renderer.redrawView();
    Bytes rgb = decodeWithLibpng(*encodePng(render()));
    for (std::size_t i = 0; i < rgb.size(); ++i) ASSERT_EQ(rgb[i], 96) << i;
    p.renderer.viewMode = ViewZx;
    p.renderer.redrawView();
    rgb = decodeWithLibpng(*encodePng(render()));
    for (int y = 0; y < 384; y += 7)
        for (int x = 0; x < 512; x += 3) {
            const bool ink = ((x / 2) + (y / 2)) % 2 == 1;
            ASSERT_EQ(rgb[(y * 512 + x) * 3], ink ? 192 : 0) << x << "," << y;
        }
}

// After a rubber-band move the render image still shows the provisional
// line, so an image saved then contains it.
TEST_F(ImageExportTest, RubberBandPreviewIsInTheSavedImage) {
    p.tools.selectTool(lineTool);
    p.tools.setLeftColor(11);
    p.leftClick(0, 0);
    p.moveTo(10, 0);
    const Bytes rgb = decodeWithLibpng(*encodePng(render()));
    EXPECT_EQ(rgb[(8 * 512 + 160 + 8) * 3], 255);
    EXPECT_EQ(p.picture.cellAt(10, 0), 0);
}
