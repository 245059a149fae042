// The JPEG decoder on files written here by libjpeg-turbo's own encoder.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include "support/DecodeFixture.h"
#include "support/ExifBlock.h"
#include "forms/Jpeg.h"

using namespace decodetest;

namespace {

struct JpegRecipe {
    int width = 64, height = 48;
    int components = 3;  // 1 grey, 3 RGB
    bool progressive = false;
    bool separateScans = false;  // sequential, one scan a component
    int orientation = 0;  // an EXIF segment when set
};

std::uint8_t sampleAt(int x, int y, int c) { return static_cast<std::uint8_t>((x + 2 * y + c * 30) % 256); }

Bytes jpegOf(const JpegRecipe& recipe) {
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(recipe.width);
    info.image_height = static_cast<JDIMENSION>(recipe.height);
    info.input_components = recipe.components;
    info.in_color_space = recipe.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    if (recipe.progressive) jpeg_simple_progression(&info);
    std::array<jpeg_scan_info, 3> scans{};
    if (recipe.separateScans) {
        for (int c = 0; c < recipe.components; ++c) scans[std::size_t(c)] = {1, {c}, 0, DCTSIZE2 - 1, 0, 0};
        info.scan_info = scans.data();
        info.num_scans = recipe.components;
    }
    jpeg_start_compress(&info, TRUE);
    if (recipe.orientation) {
        std::vector<std::uint8_t> exif{'E', 'x', 'i', 'f', 0, 0};
        const auto block = usualBlock(false, static_cast<unsigned>(recipe.orientation));
        exif.insert(exif.end(), block.begin(), block.end());
        jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
    }
    std::vector<JSAMPLE> row(static_cast<std::size_t>(recipe.width * recipe.components));
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < recipe.width; ++x)
            for (int c = 0; c < recipe.components; ++c) row[std::size_t(x * recipe.components + c)] = sampleAt(x, y, c);
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

decode::DecodeRequest reducedRequest() {
    decode::DecodeRequest r = ordinaryRequest();
    r.minimumWidth = 256;
    r.minimumHeight = 192;
    return r;
}

// Where the first scan starts: the bytes after its start-of-scan header.
std::size_t firstScan(const Bytes& jpeg) {
    for (std::size_t i = 2; i + 4 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) return i + 2 + (std::size_t(jpeg[i + 2]) << 8 | jpeg[i + 3]);
    return 0;
}

}  // namespace

// The DCT reduction keeps the upright picture at least the minimum size.
TEST(JpegDecoder, ReductionByTheUprightSize) {
    struct Case {
        int width, height, orientation, factor;
    };
    const Case cases[] = {{2048, 1536, 1, 8}, {2047, 1536, 1, 4}, {1024, 768, 1, 4}, {520, 400, 1, 2}, {511, 400, 1, 1},
                          {1536, 2048, 1, 4}, {1536, 2048, 6, 8}, {4005, 3003, 8, 8}, {256, 192, 1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(decode::jpegReduction(c.width, c.height, c.orientation, reducedRequest()), c.factor) << c.width << "x" << c.height;
    EXPECT_EQ(decode::jpegReduction(4096, 4096, 1, ordinaryRequest()), 1);  // no minimum: full size
}

// Baseline and progressive, RGB and grey: the pixels as encoded (within
// the loss of the encoding), reduced pixels of whole blocks only, and the
// EXIF orientation.
TEST(JpegDecoder, DecodesPixelsReducedAndTurned) {
    for (bool progressive : {false, true})
        for (int components : {1, 3}) {
            JpegRecipe recipe;
            recipe.progressive = progressive;
            recipe.components = components;
            recipe.orientation = 6;
            const Decoded d = decodeBytes(decode::decodeJpeg, jpegOf(recipe));
            ASSERT_FALSE(d.failure) << progressive << components;
            EXPECT_EQ(d.sink.layout, components == 1 ? decode::SamplesGrey8 : decode::SamplesRgb8);
            EXPECT_EQ(d.sink.shape.orientation, 6);
            EXPECT_EQ(d.sink.rows, 48);
            for (int y = 4; y < 44; y += 7)
                for (int x = 4; x < 60; x += 7) ASSERT_NEAR(d.sink.at(x, y)[0], sampleAt(x, y, 0), 12) << x << "," << y;
        }
    JpegRecipe large;
    large.width = 2100;  // 262 whole blocks of 8 and 4 pixels more
    large.height = 1600;
    const Decoded d = decodeBytes(decode::decodeJpeg, jpegOf(large), reducedRequest());
    ASSERT_FALSE(d.failure);
    EXPECT_EQ(d.sink.shape.width, 262);
    EXPECT_EQ(d.sink.shape.height, 200);
    EXPECT_EQ(d.sink.rows, 200);
}

namespace {

// Where each scan's start-of-scan marker stands.
std::vector<std::size_t> scanStarts(const Bytes& jpeg) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) starts.push_back(i);
    return starts;
}

}  // namespace

// Cut anywhere from its first scan on, a JPEG is damaged, baseline,
// progressive or in separate sequential scans, and nothing is printed; so
// is one of several scans cut cleanly between two, at any of them. Cut
// only of its end marker, any loses nothing and gives the whole picture's
// pixels.
TEST(JpegDecoder, CutFilesAreRefusedSilently) {
    struct Case {
        const char* name;
        bool progressive, separateScans;
    };
    for (const Case& c : {Case{"baseline", false, false}, Case{"progressive", true, false}, Case{"separate scans", false, true}}) {
        JpegRecipe recipe;
        recipe.width = 96;
        recipe.height = 64;
        recipe.progressive = c.progressive;
        recipe.separateScans = c.separateScans;
        const Bytes jpeg = jpegOf(recipe);
        const std::size_t scan = firstScan(jpeg);
        ASSERT_GT(scan, 0u);
        std::vector<std::size_t> sizes = scanStarts(jpeg);
        ASSERT_EQ(sizes.size() > 1, c.progressive || c.separateScans) << c.name;
        for (std::size_t size = 1; size + 2 < jpeg.size(); size += size < scan ? 13 : 5) sizes.push_back(size);
        for (std::size_t size = jpeg.size() - 12; size < jpeg.size() - 2; ++size) sizes.push_back(size);  // the last scan's end
        for (const std::size_t size : sizes) {
            std::optional<DecodeFailure> failure;
            const std::string said = standardErrorOf([&] { failure = decodeBytes(decode::decodeJpeg, cut(jpeg, size)).failure; });
            EXPECT_EQ(failure, DecodeDamaged) << c.name << " " << size << " of " << jpeg.size();
            EXPECT_EQ(said, "") << size;
        }
        const Decoded whole = decodeBytes(decode::decodeJpeg, jpeg);
        Decoded noEnd;
        const std::string said = standardErrorOf([&] { noEnd = decodeBytes(decode::decodeJpeg, cut(jpeg, jpeg.size() - 2)); });
        ASSERT_FALSE(whole.failure) << c.name;
        ASSERT_FALSE(noEnd.failure) << c.name;
        EXPECT_EQ(noEnd.sink.pixels, whole.sink.pixels) << c.name;
        EXPECT_EQ(said, "");
        for (int y = 4; y < 60; y += 7)
            for (int x = 4; x < 92; x += 7) ASSERT_NEAR(whole.sink.at(x, y)[0], sampleAt(x, y, 0), 12) << c.name << " " << x << "," << y;
    }
}

// Bytes between segments lose nothing: the picture is the same.
TEST(JpegDecoder, JunkBetweenSegmentsIsPassedOver) {
    const Bytes jpeg = jpegOf({});
    Bytes junk(jpeg.begin(), jpeg.begin() + 2);
    // after the start marker, before the first segment
    for (std::uint8_t b : {0x12, 0x34, 0x56}) junk.push_back(b);
    junk.insert(junk.end(), jpeg.begin() + 2, jpeg.end());
    const Decoded whole = decodeBytes(decode::decodeJpeg, jpeg);
    std::optional<DecodeFailure> failure;
    Decoded withJunk;
    const std::string said = standardErrorOf([&] { withJunk = decodeBytes(decode::decodeJpeg, junk); });
    ASSERT_FALSE(withJunk.failure);
    EXPECT_EQ(withJunk.sink.pixels, whole.sink.pixels);
    EXPECT_EQ(said, "");
}

// A start-of-frame declaring a huge picture: over the pixel limit, or (a
// progressive one) with more coefficients than the library may hold, it
// is refused at once, with little memory. A baseline one of the same size
// needs no coefficients and is damaged where its data ends.
TEST(JpegDecoder, LyingHeadersAndBombs) {
    struct Case {
        bool progressive;
        int width, height;
        DecodeFailure want;
    };
    const Case cases[] = {{true, 40000, 40000, DecodeTooLarge}, {true, 12000, 12000, DecodeTooLarge},
                          {false, 40000, 40000, DecodeTooLarge}, {false, 12000, 12000, DecodeDamaged}};
    for (const Case& c : cases) {
        JpegRecipe recipe;
        recipe.progressive = c.progressive;
        Bytes jpeg = jpegOf(recipe);
        const std::uint8_t frame = c.progressive ? 0xC2 : 0xC0;
        std::size_t at = 2;
        while (at + 9 < jpeg.size() && !(jpeg[at] == 0xFF && jpeg[at + 1] == frame)) ++at;
        ASSERT_LT(at + 9, jpeg.size());
        // FF Cx, u16 length, u8 precision, u16 height, u16 width
        jpeg[at + 5] = static_cast<std::uint8_t>(c.height >> 8);
        jpeg[at + 6] = static_cast<std::uint8_t>(c.height);
        jpeg[at + 7] = static_cast<std::uint8_t>(c.width >> 8);
        jpeg[at + 8] = static_cast<std::uint8_t>(c.width);
        decode::DecodeRequest request = reducedRequest();
        request.maxPixels = std::uint64_t{1} << 28;
        request.maxLibraryBytes = std::uint64_t{256} << 20;
        const Decoded d = decodeBytes(decode::decodeJpeg, jpeg, request);
        EXPECT_EQ(d.failure, c.want) << c.width << (c.progressive ? " progressive" : " baseline");
        EXPECT_LT(d.seconds, 1.0);
        EXPECT_LT(decodePeakMegabytes(decode::decodeJpeg, jpeg, request), 100);
    }
}

// A file that keeps its end marker but has lost its scan data is damaged,
// not a grey picture.
TEST(JpegDecoder, NoScanDataIsDamaged) {
    const Bytes jpeg = jpegOf({});
    const std::size_t scan = firstScan(jpeg);
    Bytes hollow(jpeg.begin(), jpeg.begin() + static_cast<long>(scan) + 20);
    hollow.push_back(0xFF);
    hollow.push_back(0xD9);
    EXPECT_EQ(decodeBytes(decode::decodeJpeg, hollow).failure, DecodeDamaged);
}
