/*
 * Runs decode::decodeTiff over TIFF files built during the tests and compares what its sink
 * received with what was written. Good pictures come from writeTiff, which lets libtiff encode a
 * TiffRecipe, and their expected pixels are recomputed from sampleAt, so no reference images are
 * stored. Files whose tags must disagree with their contents, or whose pixels must come last, are
 * put together byte by byte by directoryFirst instead. Both kinds go through decodeTiff into a
 * Decoded, whose failure has to be checked before its sink is read. The later tests turn to cut,
 * foreign and oversized files, where the kind of failure, the silence of libtiff and the time and
 * memory spent matter.
 */
#include <gtest/gtest.h>

#include <tiffio.h>

#include <functional>
#include <string>
#include <vector>

#include "support/DecodeFixture.h"
#include "support/TempDir.h"
#include "forms/Tiff.h"

using namespace decodetest;

namespace {

// A TIFF written by libtiff itself, its tags set by the caller, the rows
// given as raw samples (one strip of rows each call of TIFFWriteScanline,
// or tiles when tiled).
struct TiffRecipe {
    // The defaults make a complete 4 x 3 RGB picture, so a test sets just the fields it is about.
    std::uint32_t width = 4, height = 3;
    // The sample count includes the extra ones: RGBA is 4 here with one entry in extraSamples, not
    // 3 plus one.
    std::uint16_t samples = 3, bits = 8, photometric = PHOTOMETRIC_RGB;
    std::uint16_t compression = COMPRESSION_NONE;
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    std::uint16_t orientation = 0;  // 0: no tag
    std::vector<std::uint16_t> extraSamples;
    // With the default 3 rows this gives strips of 2 rows and 1 row, so even the plainest recipe
    // has a short last strip. It is not used when tile is set.
    std::uint32_t rowsPerStrip = 2;
    // The TIFF format wants tile sides that are multiples of 16.
    std::uint32_t tile = 0;  // tiles of tile x tile pixels instead of strips
    std::vector<std::uint16_t> colorMap;  // red, green, blue, 1 << bits 16-bit entries each
};

// Sample (x, y, c) of a picture: distinct for every place and channel.
std::uint32_t sampleAt(std::uint32_t x, std::uint32_t y, std::uint32_t c, std::uint16_t bits) {
    // The remainder is at most 250, which leaves room for the channel number to be added to the
    // low byte below without a carry.
    const std::uint32_t v = (x * 37 + y * 91 + c * 53 + 11) % 251;
    // For 16 bits the value fills both bytes and c is added to the low one: sample (1, 0, 1) is
    // 101, stored as 101 * 257 + 1 = 0x6566. The high byte therefore still equals the 8-bit
    // sample, which is what high() relies on. Below 8 bits the value is reduced to what fits, so
    // bilevel samples are 0 or 1.
    return bits == 16 ? v * 257 + c : bits == 8 ? v : v % (1u << bits);
}

// Encodes the recipe into a temporary file and returns its bytes. The sample function is asked for
// each pixel and channel inside the picture, with the channel counted across all samples whether
// they are stored together or in separate planes. Every tag is set before the first row or tile
// goes out, since libtiff fixes the layout of the file once writing starts.
Bytes writeTiff(const TiffRecipe& s, const std::function<std::uint32_t(std::uint32_t, std::uint32_t, std::uint32_t)>& sample) {
    TempDir dir;
    const std::string name = dir.file("picture.tif");
    TIFF* tiff = TIFFOpen(name.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, s.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, s.height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, s.samples);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, s.bits);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, s.photometric);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, s.compression);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, s.planar);
    if (s.orientation) TIFFSetField(tiff, TIFFTAG_ORIENTATION, s.orientation);
    if (!s.extraSamples.empty())
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, static_cast<std::uint16_t>(s.extraSamples.size()), s.extraSamples.data());
    // libtiff takes the colour map as three arrays, so the one vector is split into thirds: with 8
    // bits, red starts at 0, green at 256 and blue at 512.
    if (!s.colorMap.empty()) {
        const std::size_t n = s.colorMap.size() / 3;
        TIFFSetField(tiff, TIFFTAG_COLORMAP, s.colorMap.data(), s.colorMap.data() + n, s.colorMap.data() + 2 * n);
    }
    // Separate planes hold one sample per pixel and are written one after another; contiguous data
    // is a single plane with all samples of a pixel side by side. RGB thus gives 3 planes of 1
    // sample or 1 plane of 3.
    const std::uint32_t planes = s.planar == PLANARCONFIG_SEPARATE ? s.samples : 1;
    const std::uint32_t perPixel = planes == 1 ? s.samples : 1;
    // Samples packed MSB first into bytes, 16-bit ones native-endian.
    const auto pack = [&](std::uint32_t x0, std::uint32_t y, std::uint32_t count, std::uint32_t plane) {
        // The size is rounded up to whole bytes, with one spare byte after it. Nine bilevel pixels
        // need 2 bytes and get 3; the tile branch cuts the spare off, and the scanline writer
        // takes its length from the tags.
        Bytes bytes((count * perPixel * s.bits + 7) / 8 + 1, 0);
        std::size_t bit = 0;
        for (std::uint32_t x = x0; x < x0 + count; ++x)
            for (std::uint32_t c = 0; c < perPixel; ++c, bit += s.bits) {
                // Tiles at the right and bottom edges reach past the picture; their outside pixels
                // are stored as 0 and the sample function is not asked for them.
                const std::uint32_t v = x < s.width && y < s.height ? sample(x, y, planes == 1 ? c : plane) : 0;
                if (s.bits == 16) {
                    const std::uint16_t w = static_cast<std::uint16_t>(v);
                    // A file opened with plain "w" is in the machine's own byte order, so the
                    // sample is copied as it lies in memory.
                    std::memcpy(&bytes[bit / 8], &w, 2);
                } else {
                    // Bits are only ever set, which works because the buffer starts as zeros. With
                    // 1 bit a sample, pixel 8 has bit = 8 and lands in byte 1 under mask 0x80.
                    for (std::uint32_t b = 0; b < s.bits; ++b)
                        if (v >> (s.bits - 1 - b) & 1) bytes[(bit + b) / 8] |= static_cast<std::uint8_t>(0x80 >> ((bit + b) % 8));
                }
            }
        return bytes;
    };
    if (s.tile) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, s.tile);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, s.tile);
        for (std::uint32_t plane = 0; plane < planes; ++plane)
            for (std::uint32_t ty = 0; ty < s.height; ty += s.tile)
                for (std::uint32_t tx = 0; tx < s.width; tx += s.tile) {
                    Bytes tile;
                    for (std::uint32_t y = ty; y < ty + s.tile; ++y) {
                        Bytes row = pack(tx, y, s.tile, plane);
                        // Without the spare byte the rows of a tile follow each other exactly, as
                        // TIFFWriteTile expects: 16 RGB pixels of 8 bits make 48 bytes a row and
                        // 768 a tile.
                        row.resize((s.tile * perPixel * s.bits + 7) / 8);
                        tile.insert(tile.end(), row.begin(), row.end());
                    }
                    TIFFWriteTile(tiff, tile.data(), tx, ty, 0, static_cast<std::uint16_t>(plane));
                }
    } else {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, s.rowsPerStrip);
        // Plane by plane and top to bottom, because libtiff's compressed strips have to be written
        // in sequence.
        for (std::uint32_t plane = 0; plane < planes; ++plane)
            for (std::uint32_t y = 0; y < s.height; ++y) {
                Bytes row = pack(0, y, s.width, plane);
                TIFFWriteScanline(tiff, row.data(), y, static_cast<std::uint16_t>(plane));
            }
    }
    // Closing writes out the last strip and the directory, so the file must not be read back
    // before this.
    TIFFClose(tiff);
    return readBytes(name);
}

Bytes writeTiff(const TiffRecipe& s) {
    return writeTiff(s, [&](std::uint32_t x, std::uint32_t y, std::uint32_t c) { return sampleAt(x, y, c, s.bits); });
}

Decoded decodeTiff(const Bytes& bytes, const decode::DecodeRequest& request = ordinaryRequest()) {
    return decodeBytes(decode::decodeTiff, bytes, request);
}

// Brings a sample to the 8 bits in which the sink's pixels are compared; 0x6566 becomes 0x65,
// while samples of 8 bits pass unchanged.
std::uint8_t high(std::uint32_t v, std::uint16_t bits) { return static_cast<std::uint8_t>(bits == 16 ? v >> 8 : v); }

}  // namespace

// Grey and RGB of 8 and 16 bits come a scanline at a time at their own
// precision, in every compression; each sample lands where it was written.
TEST(TiffDecoderTest, ScanlinePicturesKeepEverySample) {
    struct Case {
        std::string name;
        std::uint16_t samples, bits, photometric;
        std::vector<std::uint16_t> extra;
        decode::SampleLayout layout;
    };
    // In the last two cases a further sample follows the alpha. The expected layout has no place
    // for it, so the decoder must step over it in each pixel; a wrong stride would shift every
    // pixel after the first.
    const std::vector<Case> cases = {
        {"grey 8", 1, 8, PHOTOMETRIC_MINISBLACK, {}, decode::SamplesGrey8},
        {"grey 16", 1, 16, PHOTOMETRIC_MINISBLACK, {}, decode::SamplesGrey16},
        {"grey and alpha 8", 2, 8, PHOTOMETRIC_MINISBLACK, {EXTRASAMPLE_UNASSALPHA}, decode::SamplesGreyAlpha8},
        {"RGB 8", 3, 8, PHOTOMETRIC_RGB, {}, decode::SamplesRgb8},
        {"RGB 16", 3, 16, PHOTOMETRIC_RGB, {}, decode::SamplesRgb16},
        {"RGBA 8", 4, 8, PHOTOMETRIC_RGB, {EXTRASAMPLE_UNASSALPHA}, decode::SamplesRgba8},
        {"RGBA 16", 4, 16, PHOTOMETRIC_RGB, {EXTRASAMPLE_UNASSALPHA}, decode::SamplesRgba16},
        {"RGBA and one more sample", 5, 8, PHOTOMETRIC_RGB, {EXTRASAMPLE_UNASSALPHA, EXTRASAMPLE_UNSPECIFIED}, decode::SamplesRgba8},
        {"grey, alpha and one more 16", 3, 16, PHOTOMETRIC_MINISBLACK, {EXTRASAMPLE_UNASSALPHA, EXTRASAMPLE_UNSPECIFIED},
         decode::SamplesGreyAlpha16},
    };
    for (const Case& c : cases)
        for (std::uint16_t compression : {COMPRESSION_NONE, COMPRESSION_LZW, COMPRESSION_ADOBE_DEFLATE, COMPRESSION_PACKBITS}) {
            TiffRecipe recipe;
            // Seven by five with the default two rows a strip ends in a strip of one row, and no
            // side is a multiple of 8.
            recipe.width = 7;
            recipe.height = 5;
            recipe.samples = c.samples;
            recipe.bits = c.bits;
            recipe.photometric = c.photometric;
            recipe.extraSamples = c.extra;
            recipe.compression = compression;
            const Decoded d = decodeTiff(writeTiff(recipe));
            // The sink's pixels mean something only after a success, so a failure ends the test
            // here.
            ASSERT_EQ(d.failure, std::nullopt) << c.name << " " << compression;
            EXPECT_EQ(d.sink.layout, c.layout) << c.name;
            ASSERT_EQ(d.sink.shape.width, 7);
            ASSERT_EQ(d.sink.shape.height, 5);
            EXPECT_EQ(d.sink.rows, 5);
            EXPECT_TRUE(d.sink.rowsInOrder);
            const bool rgb = c.photometric == PHOTOMETRIC_RGB;
            const bool alpha = !c.extra.empty();
            for (std::uint32_t y = 0; y < 5; ++y)
                for (std::uint32_t x = 0; x < 7; ++x) {
                    const auto s = [&](std::uint32_t ch) { return high(sampleAt(x, y, ch, c.bits), c.bits); };
                    // Grey is expected in all three colours, with its alpha in channel 1 rather
                    // than 3; pictures without alpha are expected opaque.
                    const Rgba want = rgb ? Rgba{s(0), s(1), s(2), alpha ? s(3) : std::uint8_t{255}}
                                          : Rgba{s(0), s(0), s(0), alpha ? s(1) : std::uint8_t{255}};
                    ASSERT_EQ(d.sink.at(int(x), int(y)), want) << c.name << " " << compression << " " << x << "," << y;
                }
        }
}

// 16-bit samples are handed on whole, not cut to 8 bits.
TEST(TiffDecoderTest, SixteenBitSamplesKeepTheirLowByte) {
    // The pixel comparisons above look at high bytes alone, so this sink reads the first raw
    // sample itself. Its zero start makes the test fail if row 0 never arrives.
    struct Grabber : decode::RowSink {
        void begin(const decode::PictureShape&) override {}
        void row(int y, const decode::RowSamples& r) override {
            if (y == 0) first = static_cast<const std::uint16_t*>(r.samples)[0];
        }
        std::uint16_t first = 0;
    } sink;
    TiffRecipe recipe;
    recipe.samples = 1;
    recipe.bits = 16;
    recipe.photometric = PHOTOMETRIC_MINISBLACK;
    // The two bytes differ on purpose: a sample cut to 8 bits and widened again would come out as
    // 0x1212.
    const File file = fileOf(writeTiff(recipe, [](std::uint32_t, std::uint32_t, std::uint32_t) { return 0x1234u; }));
    ASSERT_EQ(decode::decodeTiff(file.get(), ordinaryRequest(), sink), std::nullopt);
    EXPECT_EQ(sink.first, 0x1234);
}

// White-is-zero grey is turned round; associated alpha (stated, or an extra
// sample of no stated kind, as libtiff takes it) is made straight.
TEST(TiffDecoderTest, MinIsWhiteAndPremultipliedAlphaComeOutStraight) {
    TiffRecipe white;
    white.samples = 1;
    white.photometric = PHOTOMETRIC_MINISWHITE;
    // The stored values 0, 60, 120 and 180 should come out as 255, 195, 135 and 75.
    Decoded d = decodeTiff(writeTiff(white, [](std::uint32_t x, std::uint32_t, std::uint32_t) { return x * 60; }));
    ASSERT_EQ(d.failure, std::nullopt);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(d.sink.at(x, 1), (Rgba{std::uint8_t(255 - x * 60), std::uint8_t(255 - x * 60), std::uint8_t(255 - x * 60), 255}));
    for (std::uint16_t kind : {EXTRASAMPLE_ASSOCALPHA, EXTRASAMPLE_UNSPECIFIED}) {
        TiffRecipe premultiplied;
        premultiplied.samples = 4;
        premultiplied.extraSamples = {kind};
        // Straight (200, 100, 50) at alpha 128, and a clear pixel, premultiplied.
        d = decodeTiff(writeTiff(premultiplied, [](std::uint32_t x, std::uint32_t, std::uint32_t c) -> std::uint32_t {
            // With alpha 0 there is nothing to divide by, so the clear pixel has to come out as
            // all zeros.
            if (x == 0) return 0;
            const std::uint32_t straight[4] = {200, 100, 50, 128};
            // The colours are stored as 100, 50 and 25 after rounding down. Dividing by alpha
            // again gives about 199, 99.6 and 49.8, hence the tolerance of 2 in the checks; alpha
            // itself must be exact.
            return c == 3 ? 128 : (straight[c] * 128 + 127) / 255;
        }));
        ASSERT_EQ(d.failure, std::nullopt);
        EXPECT_EQ(d.sink.at(0, 0), (Rgba{0, 0, 0, 0}));
        const Rgba p = d.sink.at(1, 0);
        EXPECT_NEAR(p[0], 200, 2);
        EXPECT_NEAR(p[1], 100, 2);
        EXPECT_NEAR(p[2], 50, 2);
        EXPECT_EQ(p[3], 128);
    }
}

// What scanlines cannot give comes through libtiff's RGBA reader, still
// top to bottom as stored and every pixel right.
TEST(TiffDecoderTest, OtherKindsComeThroughTheRgbaReader) {
    std::vector<std::uint16_t> map(3 * 256);
    for (std::size_t i = 0; i < 256; ++i) {
        // Map entries are 16 bits wide, and multiplying by 257 puts the same value in both bytes,
        // so the 8-bit colour read back is exact. Index 10 gives red 10, green 245 and blue 70:
        // three different curves, so swapped channels show.
        map[i] = static_cast<std::uint16_t>(i * 257);
        map[256 + i] = static_cast<std::uint16_t>((255 - i) * 257);
        map[512 + i] = static_cast<std::uint16_t>((i * 7 % 256) * 257);
    }
    struct Case {
        std::string name;
        TiffRecipe recipe;
        std::function<Rgba(std::uint32_t, std::uint32_t)> want;
    };
    const auto rgb8 = [](std::uint32_t x, std::uint32_t y) {
        return Rgba{std::uint8_t(sampleAt(x, y, 0, 8)), std::uint8_t(sampleAt(x, y, 1, 8)), std::uint8_t(sampleAt(x, y, 2, 8)), 255};
    };
    std::vector<Case> cases;
    TiffRecipe palette;
    palette.width = 9;
    palette.height = 7;
    palette.samples = 1;
    palette.photometric = PHOTOMETRIC_PALETTE;
    palette.colorMap = map;
    cases.push_back({"palette", palette, [](std::uint32_t x, std::uint32_t y) {
                         const std::uint32_t i = sampleAt(x, y, 0, 8);
                         return Rgba{std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7 % 256), 255};
                     }});
    // Copied from the palette recipe for its size and single sample, so the colour map has to be
    // cleared. Nine pixels of one bit also leave 7 padding bits in each row.
    TiffRecipe bilevel = palette;
    bilevel.bits = 1;
    bilevel.photometric = PHOTOMETRIC_MINISBLACK;
    bilevel.colorMap.clear();
    cases.push_back({"bilevel", bilevel, [](std::uint32_t x, std::uint32_t y) {
                         const std::uint8_t v = sampleAt(x, y, 0, 1) ? 255 : 0;
                         return Rgba{v, v, v, 255};
                     }});
    TiffRecipe tiled;
    // Tiles of 16 cover this in 3 x 3, the last column holding 8 picture pixels and the last row
    // 5, so the padding of edge tiles must not show up in the output.
    tiled.width = 40;
    tiled.height = 37;
    tiled.tile = 16;
    cases.push_back({"tiled RGB", tiled, rgb8});
    TiffRecipe planes;
    planes.width = 9;
    planes.height = 7;
    planes.planar = PLANARCONFIG_SEPARATE;
    cases.push_back({"separate planes", planes, rgb8});
    TiffRecipe tiledPlanes = tiled;
    tiledPlanes.planar = PLANARCONFIG_SEPARATE;
    cases.push_back({"tiled separate planes", tiledPlanes, rgb8});
    for (Case& c : cases)
        for (std::uint16_t orientation : {0, 3, 6}) {
            c.recipe.orientation = orientation;
            // Seven rows then fall into strips of 3, 3 and 1; tiled recipes ignore it.
            c.recipe.rowsPerStrip = 3;
            const Decoded d = decodeTiff(writeTiff(c.recipe));
            ASSERT_EQ(d.failure, std::nullopt) << c.name;
            EXPECT_EQ(d.sink.layout, decode::SamplesRgba8) << c.name;
            // A file without the tag counts as orientation 1, the format's default.
            EXPECT_EQ(d.sink.shape.orientation, orientation ? orientation : 1) << c.name;
            // Width and height are as stored even for orientation 6, which swaps the sides when
            // the picture is shown.
            ASSERT_EQ(d.sink.shape.width, int(c.recipe.width));
            ASSERT_EQ(d.sink.shape.height, int(c.recipe.height));
            EXPECT_TRUE(d.sink.rowsInOrder);
            for (std::uint32_t y = 0; y < c.recipe.height; ++y)
                for (std::uint32_t x = 0; x < c.recipe.width; ++x)
                    ASSERT_EQ(d.sink.at(int(x), int(y)), c.want(x, y)) << c.name << " " << orientation << " " << x << "," << y;
        }
}

// The Orientation tag is handed on, the rows left as stored.
TEST(TiffDecoderTest, OrientationTagIsHandedOn) {
    for (std::uint16_t orientation = 1; orientation <= 8; ++orientation) {
        TiffRecipe recipe;
        recipe.orientation = orientation;
        const Decoded d = decodeTiff(writeTiff(recipe));
        ASSERT_EQ(d.failure, std::nullopt);
        EXPECT_EQ(d.sink.shape.orientation, orientation);
        // This pixel is off the corner and the centre, so turning would change it: it holds 48,
        // while a left-to-right flip would bring 85 here.
        EXPECT_EQ(d.sink.at(1, 0)[0], sampleAt(1, 0, 0, 8));
    }
}

namespace {

// A TIFF of our own making with its directory first, so a cut loses
// pixels rather than the directory: little-endian, entries of one value
// held in place, the pixels after the directory.
struct Entry {
    std::uint16_t tag, type;
    // Not used for the strip offset, which directoryFirst works out itself.
    std::uint32_t value;
};

// Lays out header, directory and pixels in that order and fills in the strip offset. Nothing else
// is checked against the pixels, so a caller can claim any size. Entries are written in the order
// given and should ascend by tag, as the format requires.
Bytes directoryFirst(std::vector<Entry> entries, const Bytes& pixels) {
    // The header: byte order mark, the number 42, and the offset 8 of the directory that follows
    // directly.
    Bytes b = {'I', 'I', 42, 0, 8, 0, 0, 0};
    const auto put16 = [&](std::uint32_t v) { b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); };
    const auto put32 = [&](std::uint32_t v) { put16(v & 0xFFFF); put16(v >> 16); };
    // Header 8, entry count 2, 12 bytes an entry and 4 for the next directory's offset: nine
    // entries put the pixels at 122.
    const std::uint32_t pixelsAt = 8 + 2 + 12 * std::uint32_t(entries.size()) + 4;
    put16(std::uint32_t(entries.size()));
    for (const Entry& e : entries) {
        put16(e.tag);
        put16(e.type);
        put32(1);
        const std::uint32_t v = e.tag == TIFFTAG_STRIPOFFSETS ? pixelsAt : e.value;
        // A short value sits in the first two bytes of the four-byte field, and the rest is
        // padding.
        if (e.type == TIFF_SHORT) { put16(v); put16(0); } else { put32(v); }
    }
    // Offset 0 says that no further directory follows.
    put32(0);
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// A one-sample picture in a single uncompressed strip. The byte count comes from the claimed size,
// not from the pixels passed in, and wraps in 32 bits: 100000 x 100000 records 1410065408.
Bytes greyDirectoryFirst(std::uint32_t width, std::uint32_t height, const Bytes& pixels,
                         std::uint16_t photometric = PHOTOMETRIC_MINISBLACK, std::uint16_t bits = 8) {
    return directoryFirst({{TIFFTAG_IMAGEWIDTH, TIFF_LONG, width},
                           {TIFFTAG_IMAGELENGTH, TIFF_LONG, height},
                           {TIFFTAG_BITSPERSAMPLE, TIFF_SHORT, bits},
                           {TIFFTAG_COMPRESSION, TIFF_SHORT, COMPRESSION_NONE},
                           {TIFFTAG_PHOTOMETRIC, TIFF_SHORT, photometric},
                           {TIFFTAG_STRIPOFFSETS, TIFF_LONG, 0},
                           {TIFFTAG_SAMPLESPERPIXEL, TIFF_SHORT, 1},
                           {TIFFTAG_ROWSPERSTRIP, TIFF_LONG, height},
                           {TIFFTAG_STRIPBYTECOUNTS, TIFF_LONG, (width * bits + 7) / 8 * height}},
                          pixels);
}

}  // namespace

// Every proper prefix of three good files must fail. The hand-made one covers cuts among the
// pixels with the directory intact: it is 722 bytes long, so any cut from 122 on loses pixels
// alone.
TEST(TiffDecoderTest, CutFilesAreRefused) {
    TiffRecipe lzw;
    lzw.width = 30;
    lzw.height = 20;
    lzw.compression = COMPRESSION_LZW;
    TiffRecipe tiled;
    tiled.width = 40;
    tiled.height = 37;
    tiled.tile = 16;
    const Bytes ours = greyDirectoryFirst(30, 20, Bytes(600, 77));
    for (const Bytes& whole : {writeTiff(lzw), writeTiff(tiled), ours}) {
        // The whole file has to decode first, or the refusals below would prove nothing about the
        // cut.
        ASSERT_EQ(decodeTiff(whole).failure, std::nullopt);
        for (std::size_t size = 0; size < whole.size(); ++size) {
            const Decoded d = decodeTiff(cut(whole, size));
            ASSERT_TRUE(d.failure.has_value()) << size;
            // Below four bytes the signature itself is incomplete, so which failure is reported is
            // left open there.
            if (size >= 4) {
                EXPECT_EQ(d.failure, DecodeDamaged) << size;
            }
            // A refused picture may have handed on some rows, but never all it announced; a sink
            // that counts rows can tell it is incomplete.
            EXPECT_TRUE(d.sink.begins == 0 || d.sink.rows < d.sink.shape.height) << size;
        }
    }
}

// libtiff's warnings (here of an unknown tag) and errors (a cut file) are
// not printed.
TEST(TiffDecoderTest, NothingReachesStandardError) {
    const Bytes pixels(600, 77);
    // The unknown tag 65000 comes last to keep the tags ascending, so that it is the one oddity in
    // the file.
    std::vector<Entry> entries = {{TIFFTAG_IMAGEWIDTH, TIFF_LONG, 30},   {TIFFTAG_IMAGELENGTH, TIFF_LONG, 20},
                                  {TIFFTAG_BITSPERSAMPLE, TIFF_SHORT, 8}, {TIFFTAG_COMPRESSION, TIFF_SHORT, COMPRESSION_NONE},
                                  {TIFFTAG_PHOTOMETRIC, TIFF_SHORT, 1},   {TIFFTAG_STRIPOFFSETS, TIFF_LONG, 0},
                                  {TIFFTAG_SAMPLESPERPIXEL, TIFF_SHORT, 1}, {TIFFTAG_ROWSPERSTRIP, TIFF_LONG, 20},
                                  {TIFFTAG_STRIPBYTECOUNTS, TIFF_LONG, 600}, {65000, TIFF_SHORT, 1}};
    const Bytes strange = directoryFirst(entries, pixels);
    // Starts as a failure, so the check for success below fails unless the decode really ran
    // inside the lambda.
    std::optional<DecodeFailure> strangeResult = DecodeCannotRead;
    const std::string printed = standardErrorOf([&] {
        strangeResult = decodeTiff(strange).failure;
        // Results are dropped because just the printed text counts here. Steps of 7 keep the
        // 734-byte file quick, while the small LZW file below is cut at every length.
        for (std::size_t size = 0; size < strange.size(); size += 7) (void)decodeTiff(cut(strange, size));
        TiffRecipe lzw;
        lzw.compression = COMPRESSION_LZW;
        const Bytes whole = writeTiff(lzw);
        for (std::size_t size = 0; size < whole.size(); ++size) (void)decodeTiff(cut(whole, size));
    });
    EXPECT_EQ(strangeResult, std::nullopt);
    EXPECT_EQ(printed, "");
}

TEST(TiffDecoderTest, ForeignAndDamagedFilesAreRefused) {
    // Without the TIFF signature the answer is "not a picture"; once the signature is right, as in
    // the later cases, a fault inside makes the file damaged.
    EXPECT_EQ(decodeTiff({}).failure, DecodeNotPicture);
    EXPECT_EQ(decodeTiff(Bytes(100, 'x')).failure, DecodeNotPicture);
    EXPECT_EQ(decodeTiff({'B', 'M', 0, 0, 0, 0, 0, 0}).failure, DecodeNotPicture);
    EXPECT_EQ(decodeTiff({'I', 'I', 42, 0, 0xFF, 0xFF, 0, 0}).failure, DecodeDamaged);  // directory past the end
    EXPECT_EQ(decodeTiff(greyDirectoryFirst(0, 5, {})).failure, DecodeDamaged);
    EXPECT_EQ(decodeTiff(greyDirectoryFirst(4, 4, Bytes(16, 1), 77)).failure, DecodeDamaged);  // no such photometric
    // The tags promise 400 bytes and 100 are there. Decoding the same bytes twice checks that the
    // first failure leaves nothing behind that changes the second answer.
    const Bytes twice = greyDirectoryFirst(20, 20, Bytes(100, 1));
    EXPECT_EQ(decodeTiff(twice).failure, DecodeDamaged);
    EXPECT_EQ(decodeTiff(twice).failure, DecodeDamaged);
}

TEST(TiffDecoderTest, LyingSizesAreRefusedFast) {
    struct Case {
        std::string name;
        Bytes bytes;
        DecodeFailure failure;
    };
    // The sizes fall on both sides of the ordinary pixel limit: 81 million pixels pass it and fail
    // for want of data, while 10 billion are refused as too large.
    std::vector<Case> cases = {
        {"100000 x 100000", greyDirectoryFirst(100000, 100000, Bytes(64, 1)), DecodeTooLarge},
        {"4294967295 x 1", greyDirectoryFirst(0xFFFFFFFF, 1, Bytes(64, 1)), DecodeTooLarge},
        {"9000 x 9000 without its pixels", greyDirectoryFirst(9000, 9000, Bytes(64, 1)), DecodeDamaged},
        {"9000 x 9000 white-is-zero without its pixels", greyDirectoryFirst(9000, 9000, Bytes(64, 1), PHOTOMETRIC_MINISWHITE),
         DecodeDamaged},
        // Bilevel goes through the RGBA reader, a strip (here the whole picture) at a time.
        {"9000 x 9000 bilevel in one strip without its pixels",
         greyDirectoryFirst(9000, 9000, Bytes(64, 1), PHOTOMETRIC_MINISBLACK, 1), DecodeDamaged},
    };
    // Few pixels, but 65535 samples each: a scanline of 2 GB.
    cases.push_back({"65535 samples a pixel",
                     directoryFirst({{TIFFTAG_IMAGEWIDTH, TIFF_LONG, 30000},
                                     {TIFFTAG_IMAGELENGTH, TIFF_LONG, 1},
                                     {TIFFTAG_BITSPERSAMPLE, TIFF_SHORT, 8},
                                     {TIFFTAG_COMPRESSION, TIFF_SHORT, COMPRESSION_NONE},
                                     {TIFFTAG_PHOTOMETRIC, TIFF_SHORT, PHOTOMETRIC_MINISBLACK},
                                     {TIFFTAG_STRIPOFFSETS, TIFF_LONG, 0},
                                     {TIFFTAG_SAMPLESPERPIXEL, TIFF_SHORT, 65535},
                                     {TIFFTAG_ROWSPERSTRIP, TIFF_LONG, 1},
                                     {TIFFTAG_STRIPBYTECOUNTS, TIFF_LONG, 64}},
                                    Bytes(64, 1)),
                     DecodeTooLarge});
    for (const Case& c : cases) {
        const Decoded d = decodeTiff(c.bytes);
        EXPECT_EQ(d.failure, c.failure) << c.name;
        EXPECT_LT(d.seconds, 1.0) << c.name;
        // As RGBA, 9000 x 9000 pixels would take 324 MB, so the bilevel case passes only if the
        // missing data is noticed before such a buffer is filled.
        EXPECT_LT(decodePeakMegabytes(decode::decodeTiff, c.bytes), 100) << c.name;
    }
    decode::DecodeRequest tight = ordinaryRequest();
    // One pixel below the 600 of a sound picture, which the ordinary request accepts in
    // CutFilesAreRefused, so the limit alone causes this refusal.
    tight.maxPixels = 30 * 20 - 1;
    EXPECT_EQ(decodeTiff(greyDirectoryFirst(30, 20, Bytes(600, 77)), tight).failure, DecodeTooLarge);
}
