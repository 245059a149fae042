/*
 * Checks the bytes of exported BMP and PNG images against the render image, which serves as the
 * reference throughout. The fixture paints a known picture and redraws it; the tests then save or
 * encode the result and read it back through small parsers, zlib or libpng. Changes to the picture
 * or view mode are followed by redrawView before the image is compared. The last test encodes
 * straight after a mouse move, since the tool's preview is what it looks for.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <memory>
#include <string>

#include "support/Fakes.h"
#include "support/TempDir.h"
#include "forms/Bmp.h"
#include "forms/Png.h"

namespace {

// The top byte is widened to unsigned before its shift, because 0x80 or more shifted by 24 would
// not fit a signed int. The lower bytes fit.
std::uint32_t be32(const std::uint8_t* p) { return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
std::uint32_t le32(const Bytes& b, std::size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24; }

struct Chunk {
    std::string type;
    Bytes data;
};

std::vector<Chunk> chunksOf(const Bytes& png) {
    std::vector<Chunk> chunks;
    // Starts after the 8-byte signature. Each chunk spends 12 bytes besides its data (length,
    // type, CRC), so a 13-byte IHDR at 8 puts the next chunk at 33.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = be32(&png[at]);
        const std::uint8_t* type = &png[at + 4];
        chunks.push_back({std::string(type, type + 4), Bytes(type + 4, type + 4 + length)});
        // The CRC covers type and data but not the length field, hence 4 + length bytes from the
        // type.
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
    // The format must be set between the two calls: begin_read fills in the file's own, and
    // PNG_IMAGE_SIZE below depends on this one, giving 512 * 384 * 3 = 589824 bytes.
    image.format = PNG_FORMAT_RGB;
    Bytes pixels(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(image.width, 512u);
    EXPECT_EQ(image.height, 384u);
    return pixels;
}

class ImageExportTest : public ::testing::Test {
protected:
    // Must stay declared before p, which is bound to the object it owns; members initialise in
    // declaration order.
    std::unique_ptr<Painting> owner = Painting::make();
    Painting& p = *owner;
    TempDir dir;

    void paintAndRender(ViewMode mode) {
        // 13 shares no factor with 72, so the 768 cells run through all 72 indices, and neighbours
        // in a row differ.
        for (int k = 0; k < 768; ++k) p.picture.plotCell(k % 32, k / 32, (k * 13) % 72);
        p.renderer.viewMode = mode;
        // Grid and hover position are switched on deliberately, so that an export which picked
        // them up would differ from the expected pixels.
        p.renderer.gridShown = true;
        p.renderer.setEventPosition(40, 40);
        p.renderer.redrawView();
    }
    const RgbImage& render() const { return p.renderer.renderImage(); }
};

}  // namespace

TEST_F(ImageExportTest, BmpHeaderAndPixelOrder) {
    paintAndRender(ViewZx);
    ASSERT_TRUE(saveBmpFile({p.picture, render()}, dir.file("v.bmp")));
    const Bytes bmp = readBytes(dir.file("v.bmp"));
    ASSERT_EQ(bmp.size(), 589878u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    // A row is 512 * 3 = 1536 bytes, already a multiple of 4, so there is no padding: 1536 * 384 =
    // 589824 pixel bytes plus 54 of headers make 589878. The positive height 384 means rows are
    // stored bottom up.
    const std::pair<std::size_t, std::uint32_t> fields[] = {{2, 589878}, {6, 0}, {10, 54}, {14, 40}, {18, 512}, {22, 384},
                                                            {30, 0}, {34, 589824}, {38, 0}, {42, 0}, {46, 0}, {50, 0}};
    for (auto [at, value] : fields) EXPECT_EQ(le32(bmp, at), value) << "offset " << at;
    EXPECT_EQ(bmp[26] | bmp[27] << 8, 1);
    EXPECT_EQ(bmp[28] | bmp[29] << 8, 24);
    // Bottom-up order puts the bottom left pixel first, at 54, and the top right one last, at 54 +
    // (383 * 512 + 511) * 3 = 589875, each as blue, green, red.
    const Pixel bottomLeft = render().at(0, 383), topRight = render().at(511, 0);
    EXPECT_EQ(bmp[54], blueOf(bottomLeft));
    EXPECT_EQ(bmp[55], greenOf(bottomLeft));
    EXPECT_EQ(bmp[56], redOf(bottomLeft));
    EXPECT_EQ(bmp[589875], blueOf(topRight));
    EXPECT_EQ(bmp[589876], greenOf(topRight));
    EXPECT_EQ(bmp[589877], redOf(topRight));
}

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
        // The last IDAT may be shorter, so it is left out: with five chunks, 1 and 2 are checked
        // for size and 3 is not.
        if (i + 2 < chunks.size()) {
            EXPECT_EQ(chunks[i].data.size(), 8192u) << i;
        }
        // The IDAT chunks carry one zlib stream cut at arbitrary points, so they are joined before
        // inflating.
        stream.insert(stream.end(), chunks[i].data.begin(), chunks[i].data.end());
    }
    const Bytes& ihdr = chunks.front().data;
    ASSERT_EQ(ihdr.size(), 13u);
    EXPECT_EQ(be32(&ihdr[0]), 512u);
    EXPECT_EQ(be32(&ihdr[4]), 384u);
    // Bit depth 8, colour type 2 (RGB), then the standard compression and filter methods and no
    // interlacing.
    EXPECT_EQ(Bytes(ihdr.begin() + 8, ihdr.end()), (Bytes{8, 2, 0, 0, 0}));
    ASSERT_GE(stream.size(), 2u);
    EXPECT_EQ(stream[0], 0x78);
    EXPECT_EQ(stream[1], 0xDA);  // deflate, 32 KiB window, level 9
    Bytes raw(384 * 1537);
    // In: the room in raw; out: the bytes written. A longer stream fails uncompress, a shorter one
    // fails the size comparison.
    uLongf rawSize = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &rawSize, stream.data(), stream.size()), Z_OK);
    ASSERT_EQ(rawSize, raw.size());
    for (int y = 0; y < 384; ++y) {
        // Each row is one filter byte and 1536 colour bytes. Filter 0 leaves samples unchanged, so
        // pixel 100 can be read directly at 1 + 300.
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
                // The BMP row is flipped: y = 0 is stored row 383, starting at 54 + 383 * 1536 =
                // 588342.
                const std::size_t png = (y * 512 + x) * 3, b = 54 + ((383 - y) * 512 + x) * 3;
                ASSERT_EQ(rgb[png], bmp[b + 2]) << x << "," << y;
                ASSERT_EQ(rgb[png + 1], bmp[b + 1]) << x << "," << y;
                ASSERT_EQ(rgb[png + 2], bmp[b]) << x << "," << y;
                // Comparing with the render image too catches a mistake both writers share.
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
            // A checkerboard square is 2 x 2 image pixels: x = 0 and 1 on the top row are paper, x
            // = 2 and 3 ink.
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
    // Cells are 16 pixels wide, so this is the red sample at (168, 8), in the middle of cell (10,
    // 0).
    EXPECT_EQ(rgb[(8 * 512 + 160 + 8) * 3], 255);
    EXPECT_EQ(p.picture.cellAt(10, 0), 0);
}
