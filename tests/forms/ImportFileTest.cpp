// Import from files: screens and tapes back in, pictures through each
// form's own decoder, and the refusals that leave the picture as it was.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <memory>

#include "support/DecodeFixture.h"
#include "support/TapeBytes.h"
#include "support/TempDir.h"
#include "forms/DecodePicture.h"
#include "forms/FormFunctions.h"
#include "forms/ImportFile.h"
#include "forms/Scr.h"
#include "forms/Tap.h"
#include "forms/TapeImport.h"
#include "model/Palette.h"
#include "model/Picture.h"
#include "pipeline/Orientation.h"
#include "pipeline/PictureCells.h"
#include "tape/PictureTape.h"
#include "view/Renderer.h"

namespace {

// What the import's decoding of a file hands on, copied.
struct DecodedCopy {
    std::optional<DecodeFailure> failure;
    decodetest::CopySink sink;
};
std::unique_ptr<DecodedCopy> decodedCopy(const std::string& name) {
    auto d = std::make_unique<DecodedCopy>();
    d->failure = decode::decodePictureFile(name, decode::importRequest(), d->sink);
    return d;
}

// A picture using every mix, cell k index k % 72.
std::unique_ptr<Picture> rampPicture() {
    auto picture = std::make_unique<Picture>();
    for (int k = 0; k < static_cast<int>(zx::CellCount); ++k) picture->plotCell(k % zx::Columns, k / zx::Columns, (k * 5) % 72);
    return picture;
}

void expectSameCells(const Picture& got, const Picture& expected) {
    EXPECT_TRUE(std::equal(got.cells.begin(), got.cells.end(), expected.cells.begin()));
    EXPECT_TRUE(std::equal(got.attributes(), got.attributes() + zx::CellCount, expected.attributes()));
}

}  // namespace

class ImportFilesTest : public ::testing::Test {
protected:
    TempDir dir;
    imaging::ImportOptions options;

    // Saves the picture with a writer, imports it into a fresh picture.
    std::unique_ptr<Picture> roundTrip(const Picture& picture, SaveFunction write,
                                       const std::string& name, ImportForm form) {
        Renderer renderer(picture);
        renderer.redrawView();
        EXPECT_TRUE(write({picture, renderer.renderImage()}, dir.file(name)));
        auto back = std::make_unique<Picture>();
        EXPECT_EQ(importFile(*back, dir.file(name), form, options), std::nullopt) << name;
        return back;
    }
    std::optional<FileMessage> import(Picture& picture, const std::string& name, ImportForm form = ImportPicture) {
        return importFile(picture, dir.file(name), form, options);
    }
    // The refusal leaves the picture as it was, and names the file.
    void expectRefused(const std::string& name, ImportForm form, const std::string& title, const std::string& text) {
        auto picture = rampPicture();
        const auto before = std::make_unique<Picture>(*picture);
        const auto failure = import(*picture, name, form);
        ASSERT_TRUE(failure) << name;
        EXPECT_EQ(failure->title, title) << name;
        EXPECT_EQ(failure->text, text + "\n" + dir.file(name));
        expectSameCells(*picture, *before);
    }
};

TEST_F(ImportFilesTest, ScreenAndTapeRoundTripsGiveBackTheCells) {
    const auto picture = rampPicture();
    expectSameCells(*roundTrip(*picture, saveScreenFile, "pic.scr", ImportScreen), *picture);
    expectSameCells(*roundTrip(*picture, saveTapeFile, "pic.tap", ImportTape), *picture);
}

// As an attribute file is loaded: every byte kept, the index set only where
// the byte is a palette attribute.
TEST_F(ImportFilesTest, AttributesThatAreNoMixKeepTheIndex) {
    Bytes screen = attributeRamp(zx::ScreenSize);
    screen[zx::AttributeStart] = 0xC7;  // flash on: no palette entry
    writeBytes(dir.file("flash.scr"), screen);
    auto picture = rampPicture();
    const int before = picture->cells[0];
    ASSERT_EQ(import(*picture, "flash.scr", ImportScreen), std::nullopt);
    EXPECT_EQ(picture->attributes()[0], 0xC7);
    EXPECT_EQ(picture->cells[0], before);
    EXPECT_EQ(picture->cells[1], 1);
    EXPECT_EQ(picture->attributes()[1], palette::attributeOf(1));
}

TEST_F(ImportFilesTest, BadScreensAndTapesAreRefused) {
    writeBytes(dir.file("short.scr"), Bytes(6911, 0));
    writeBytes(dir.file("long.scr"), Bytes(6913, 0));
    writeBytes(dir.file("empty.tap"), {});
    const Bytes attrCode = concat({tapeBlock(0x00, headerPayload(3, 768, 22528)), tapeBlock(0xFF, attributeRamp(768))});
    Bytes bad = attrCode;
    bad[30] ^= 0x10;
    writeBytes(dir.file("bad.tap"), bad);
    writeBytes(dir.file("cut.tap"), Bytes(attrCode.begin(), attrCode.end() - 1));
    expectRefused("short.scr", ImportScreen, "File size", "not a 6912-byte screen:");
    expectRefused("long.scr", ImportScreen, "File size", "not a 6912-byte screen:");
    expectRefused("missing.scr", ImportScreen, "File open", "cannot read:");
    expectRefused("empty.tap", ImportTape, "File format", "no attributes or screen on tape:");
    expectRefused("bad.tap", ImportTape, "File format", "bad checksum on tape:");
    expectRefused("cut.tap", ImportTape, "File format", "truncated tape:");
    expectRefused("missing.tap", ImportTape, "File open", "cannot read:");
}

TEST_F(ImportFilesTest, FormsByExtension) {
    for (const char* picture : {"png", "jpg", "jpeg", "gif", "bmp", "webp", "tif", "tiff"})
        EXPECT_EQ(importFormOfExtension(picture), ImportPicture) << picture;
    EXPECT_EQ(importFormOfExtension("scr"), ImportScreen);
    EXPECT_EQ(importFormOfExtension("tap"), ImportTape);
    for (const char* other : {"mrv", "atr", "", "PNG", "txt"}) EXPECT_EQ(importFormOfExtension(other), std::nullopt) << other;
}

namespace {

// 64 x height, left half pure red, right half white; every cell is one or the other.
QImage halves(QImage::Format format, int height = 48) {
    QImage image(64, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 32; ++x) image.setPixel(x, y, qRgb(255, 0, 0));
    return image.convertToFormat(format);
}

constexpr int BrightRed = 15;    // red on red, bright
constexpr int BrightWhite = 11;  // white on white, bright

void expectHalves(const Picture& picture, const char* what, int left = BrightRed, int right = BrightWhite) {
    for (int y = 0; y < zx::Rows; ++y)
        for (int x = 0; x < zx::Columns; ++x)
            ASSERT_EQ(picture.cellAt(x, y), x < 16 ? left : right) << what << " " << x << "," << y;
}

}  // namespace

// Every decoder and pixel form the import takes gives the same cells.
TEST_F(ImportFilesTest, PicturesOfEveryFormAndDepth) {
    ASSERT_EQ(palette::displayColor(BrightRed), (palette::Rgb{255, 0, 0}));
    struct Case {
        const char* name;
        QImage::Format format;
        const char* writer;
    };
    const Case cases[] = {
        {"rgb.png", QImage::Format_RGB888, "png"},
        {"argb.png", QImage::Format_ARGB32, "png"},
        {"deep.png", QImage::Format_RGBA64, "png"},  // 16 bits a channel
        {"palette.png", QImage::Format_Indexed8, "png"},
        {"pic.bmp", QImage::Format_RGB32, "bmp"},
        {"pic.jpg", QImage::Format_RGB32, "jpeg"},
        {"pic.webp", QImage::Format_RGB32, "webp"},
        {"pic.tif", QImage::Format_RGB32, "tiff"},
    };
    for (const Case& c : cases) {
        QImageWriter writer(QString::fromUtf8(dir.file(c.name)), c.writer);
        if (std::string(c.writer) == "jpeg" || std::string(c.writer) == "webp") writer.setQuality(100);
        ASSERT_TRUE(writer.write(halves(c.format))) << c.name << " " << writer.errorString().toStdString();
        Picture picture;
        ASSERT_EQ(import(picture, c.name), std::nullopt) << c.name;
        expectHalves(picture, c.name);
    }
    // Grey, 8 and 16 bits: sRGB 188 is half the light of white, white on
    // black bright on a Spectrum.
    for (QImage::Format format : {QImage::Format_Grayscale8, QImage::Format_Grayscale16}) {
        QImage grey(64, 48, format);
        grey.fill(qRgb(188, 188, 188));
        ASSERT_TRUE(grey.save(QString::fromUtf8(dir.file("grey.png"))));
        Picture picture;
        ASSERT_EQ(import(picture, "grey.png"), std::nullopt);
        EXPECT_EQ(std::count(picture.cells.begin(), picture.cells.end(), 6), 768) << format;
    }
    // One bit a pixel: black left, white right.
    QImage blackWhite(64, 48, QImage::Format_RGB32);
    blackWhite.fill(Qt::white);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 32; ++x) blackWhite.setPixel(x, y, qRgb(0, 0, 0));
    const QImage mono = blackWhite.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    ASSERT_TRUE(mono.save(QString::fromUtf8(dir.file("mono.png"))));
    Picture picture;
    ASSERT_EQ(import(picture, "mono.png"), std::nullopt);
    expectHalves(picture, "mono.png", 0, BrightWhite);
}

// Qt writes no GIF: a 1 x 1 one by hand (header, two-colour table white
// and black), with two frames: LZW codes clear, 0 (white), end; then clear,
// 1 (black), end. The first frame is the picture.
TEST_F(ImportFilesTest, GifFirstFrame) {
    writeBytes(dir.file("white.gif"), {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,
                                       0xFF, 0xFF, 0xFF, 0, 0, 0,
                                       0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0,
                                       2, 2, 0x44, 0x01, 0,
                                       0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0,
                                       2, 2, 0x4C, 0x01, 0,
                                       0x3B});
    Picture picture;
    ASSERT_EQ(import(picture, "white.gif"), std::nullopt);
    EXPECT_EQ(std::count(picture.cells.begin(), picture.cells.end(), BrightWhite), 768);
}

namespace {

// Red and white halves turned a quarter clockwise: red on the top row, white
// on the bottom one.
void expectRedAboveWhite(const Picture& picture) {
    for (int x = 0; x < zx::Columns; ++x) {
        EXPECT_EQ(picture.cellAt(x, 0), BrightRed) << x;
        EXPECT_EQ(picture.cellAt(x, zx::Rows - 1), BrightWhite) << x;
    }
}

}  // namespace

// A JPEG whose EXIF data says "turn a quarter clockwise": red ends on top.
TEST_F(ImportFilesTest, ExifOrientationIsApplied) {
    QImageWriter writer(QString::fromUtf8(dir.file("turned.jpg")), "jpeg");
    writer.setQuality(100);
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(halves(QImage::Format_RGB32, 64)));  // square: red left, white right
    Picture picture;
    options.fit = imaging::FitStretch;
    ASSERT_EQ(import(picture, "turned.jpg"), std::nullopt);
    expectRedAboveWhite(picture);
}

// The reduction and its clipping work in the file's own orientation; the
// turn comes after them.
TEST_F(ImportFilesTest, LargeTurnedJpegsDecodeReducedAndTurned) {
    QImage image(4005, 3003, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < 2000; ++x) image.setPixel(x, y, qRgb(255, 0, 0));
    QImageWriter writer(QString::fromUtf8(dir.file("turned.jpg")), "jpeg");
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(image));
    const auto decoded = decodedCopy(dir.file("turned.jpg"));
    ASSERT_FALSE(decoded->failure);
    const decode::PictureSize upright =
        decode::uprightSize({decoded->sink.shape.width, decoded->sink.shape.height}, decoded->sink.shape.orientation);
    EXPECT_EQ(upright.width, 375);
    EXPECT_EQ(upright.height, 500);
    Picture picture;
    options.fit = imaging::FitStretch;
    ASSERT_EQ(import(picture, "turned.jpg"), std::nullopt);
    expectRedAboveWhite(picture);
}

// A large JPEG is decoded by its DCT at the smallest size that still gives
// every cell 8 x 8 pixels.
TEST_F(ImportFilesTest, LargeJpegsDecodeReduced) {
    struct Case {
        int width, height, decodedWidth;
    };
    const Case cases[] = {{2048, 1536, 256}, {2050, 1539, 256}, {1024, 768, 256}, {520, 400, 260}, {515, 390, 257},
                          {256, 192, 256}, {250, 190, 250}};
    for (const Case& c : cases) {
        QImage image(c.width, c.height, QImage::Format_RGB32);
        image.fill(qRgb(255, 0, 0));
        const std::string name = dir.file("big.jpg");
        ASSERT_TRUE(image.save(QString::fromUtf8(name), "jpeg", 90));
        const auto decoded = decodedCopy(name);
        ASSERT_FALSE(decoded->failure) << c.width;
        EXPECT_EQ(decoded->sink.shape.width, c.decodedWidth) << c.width;
        EXPECT_GE(decoded->sink.shape.height, std::min(c.height, zx::Rows * 8)) << c.width;
    }
}

// The reduction is the DCT's own: 8 x 8 blocks come out as single pixels of
// their colour, not blended with their neighbours by a resampling, also
// when the size is no multiple of 8.
TEST_F(ImportFilesTest, ReducedJpegPixelsAreWholeBlocks) {
    QImage blocks(2053, 1541, QImage::Format_RGB32);
    for (int y = 0; y < blocks.height(); ++y)
        for (int x = 0; x < blocks.width(); ++x) blocks.setPixel(x, y, (x / 8 + y / 8) % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    const std::string name = dir.file("blocks.jpg");
    ASSERT_TRUE(blocks.save(QString::fromUtf8(name), "jpeg", 100));
    const auto decoded = decodedCopy(name);
    ASSERT_FALSE(decoded->failure);
    ASSERT_EQ(decoded->sink.shape.width, 256);
    ASSERT_EQ(decoded->sink.shape.height, 192);
    for (int y = 0; y < decoded->sink.shape.height; ++y)
        for (int x = 0; x < decoded->sink.shape.width; ++x) {
            const decodetest::Rgba p = decoded->sink.at(x, y);
            const bool red = (x + y) % 2;
            ASSERT_NEAR(p[0], red ? 255 : 0, 3) << x << "," << y;
            ASSERT_NEAR(p[2], red ? 0 : 255, 3) << x << "," << y;
        }
}

// A whole JPEG inside a comment segment (as an EXIF thumbnail sits in its
// segment) carries an end marker of its own: a cut-off picture around it is
// still refused, a whole one with bytes after its end still taken.
TEST_F(ImportFilesTest, CutJpegsAreRefusedWhateverTheyHold) {
    const auto jpegOf = [](int w, int h) {
        QImage image(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb((x * 37) % 256, (y * 91) % 256, (x * y) % 256));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "jpeg", 90);
        return Bytes(bytes.begin(), bytes.end());
    };
    const Bytes thumbnail = jpegOf(8, 8), main = jpegOf(200, 150);
    ASSERT_LT(main.size(), 60000u);
    const std::size_t commentLength = 2 + thumbnail.size();
    Bytes withComment{0xFF, 0xD8, 0xFF, 0xFE, static_cast<std::uint8_t>(commentLength >> 8), static_cast<std::uint8_t>(commentLength)};
    withComment.insert(withComment.end(), thumbnail.begin(), thumbnail.end());
    withComment.insert(withComment.end(), main.begin() + 2, main.end());
    writeBytes(dir.file("whole.jpg"), withComment);
    writeBytes(dir.file("cut.jpg"), Bytes(withComment.begin(), withComment.end() - static_cast<long>(main.size() / 2)));
    writeBytes(dir.file("trailer.jpg"), concat({withComment, Bytes(100, 0)}));
    Picture picture;
    EXPECT_EQ(import(picture, "whole.jpg"), std::nullopt);
    EXPECT_EQ(import(picture, "trailer.jpg"), std::nullopt);
    expectRefused("cut.jpg", ImportPicture, "File format", "damaged picture:");
}

namespace {

Bytes pngChunk(const char* type, const Bytes& data) {
    Bytes chunk{static_cast<std::uint8_t>(data.size() >> 24), static_cast<std::uint8_t>(data.size() >> 16),
                static_cast<std::uint8_t>(data.size() >> 8), static_cast<std::uint8_t>(data.size())};
    for (int k = 0; k < 4; ++k) chunk.push_back(static_cast<std::uint8_t>(type[k]));
    chunk.insert(chunk.end(), data.begin(), data.end());
    const uLong crc = crc32(crc32(0, nullptr, 0), chunk.data() + 4, static_cast<uInt>(data.size() + 4));
    for (int shift : {24, 16, 8, 0}) chunk.push_back(static_cast<std::uint8_t>(crc >> shift));
    return chunk;
}

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

TEST_F(ImportFilesTest, BadPicturesAreRefused) {
    writeBytes(dir.file("text.png"), Bytes{'h', 'e', 'l', 'l', 'o', '\n'});
    writeBytes(dir.file("empty.jpg"), {});
    QImage image(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    ASSERT_TRUE(image.save(QString::fromUtf8(dir.file("whole.jpg")), "jpeg", 90));
    ASSERT_TRUE(image.save(QString::fromUtf8(dir.file("whole.png")), "png"));
    const Bytes jpeg = readBytes(dir.file("whole.jpg")), png = readBytes(dir.file("whole.png"));
    writeBytes(dir.file("cut.jpg"), Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2)));
    writeBytes(dir.file("cut.png"), Bytes(png.begin(), png.begin() + static_cast<long>(png.size() / 2)));
    std::filesystem::create_directory(dir.file("folder.png"));

    // A PNG that declares 100000 x 100000 pixels: refused before decoding.
    Bytes huge{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const Bytes ihdr{0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0, 8, 2, 0, 0, 0};  // 100000 x 100000, 8-bit RGB
    huge = concat({huge, pngChunk("IHDR", ihdr), pngChunk("IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}),
                   pngChunk("IEND", {})});
    writeBytes(dir.file("huge.png"), huge);

    expectRefused("missing.png", ImportPicture, "File open", "cannot read:");
    expectRefused("folder.png", ImportPicture, "File open", "cannot read:");
    expectRefused("text.png", ImportPicture, "File format", "not a picture:");
    expectRefused("empty.jpg", ImportPicture, "File format", "not a picture:");
    expectRefused("cut.jpg", ImportPicture, "File format", "damaged picture:");
    expectRefused("cut.png", ImportPicture, "File format", "damaged picture:");
    const long before = peakKilobytes();
    expectRefused("huge.png", ImportPicture, "File size", "picture too large to import:");
    EXPECT_LT(peakKilobytes() - before, 256 * 1024) << "kilobytes";
}

// Transparent areas are the pad index itself in every form that carries
// alpha, not the first mix of the pad's colour; uncovered pad bars too.
TEST_F(ImportFilesTest, TransparentPixelsImportAsThePadIndex) {
    QImage clear(64, 48, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    const QImage clearPalette = clear.convertToFormat(QImage::Format_Indexed8);
    ASSERT_TRUE(clear.save(QString::fromUtf8(dir.file("clear.png"))));
    ASSERT_TRUE(clearPalette.save(QString::fromUtf8(dir.file("palette.png"))));
    ASSERT_TRUE(clear.save(QString::fromUtf8(dir.file("clear.webp")), "webp", 100));
    for (const char* name : {"clear.png", "palette.png", "clear.webp"})
        for (int pad : {1, 3, 9, 17, 43})
            for (imaging::FitMode fit : {imaging::FitCrop, imaging::FitPad}) {
                options.padIndex = pad;
                options.fit = fit;
                Picture picture;
                ASSERT_EQ(import(picture, name), std::nullopt) << name;
                EXPECT_EQ(std::count(picture.cells.begin(), picture.cells.end(), pad), 768) << name << " pad " << pad;
            }
}

// Running out of memory while importing is a picture too large, never an
// abort: a large picture under a small address-space limit, in a child.
TEST_F(ImportFilesTest, NoMemoryIsTooLarge) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves its shadow memory and stops on a failed allocation by design";
#endif
    QImage big(3000, 3000, QImage::Format_RGB32);
    big.fill(qRgb(10, 200, 30));
    QImageWriter writer(QString::fromUtf8(dir.file("big.jpg")), "jpeg");
    writer.setProgressiveScanWrite(true);
    ASSERT_TRUE(writer.write(big));
    const std::string name = dir.file("big.jpg");
    const pid_t pid = fork();
    if (pid == 0) {
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // Room for what is mapped now and a little more, not for 3000 x 3000 coefficients.
        std::ifstream status("/proc/self/status");
        std::string line;
        long mappedKb = 0;
        while (std::getline(status, line))
            if (line.rfind("VmSize:", 0) == 0) mappedKb = std::stol(line.substr(7));
        limit.rlim_cur = static_cast<rlim_t>(mappedKb + 8 * 1024) * 1024;
        setrlimit(RLIMIT_AS, &limit);
        Picture picture;
        const auto failure = importFile(picture, name, ImportPicture, {});
        _exit(failure && failure->title == "File size" ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A file's rows through the decoder give the cells the same picture in
// memory gives, with every adjustment: both read samples through the one
// linearisation and the same cell sums.
TEST_F(ImportFilesTest, AFileAndItsPixelsGiveTheSameCellsWithAdjustments) {
    QImage image(200, 150, QImage::Format_RGB888);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) image.setPixel(x, y, qRgb((x * 9) % 256, (y * 5) % 256, ((x + y) * 3) % 256));
    ASSERT_TRUE(image.save(QString::fromUtf8(dir.file("pic.png"))));
    const imaging::Srgb8Image pixels{image.constBits(), 200, 150, image.bytesPerLine(), imaging::PixelRgb};
    const imaging::Adjustments cases[] = {{}, {0.2f, 1, 1, 1}, {0, 1.6f, 1, 1}, {0, 1, 2.2f, 1}, {0, 1, 1, 0.3f}, {-0.1f, 0.8f, 0.7f, 2.5f}};
    for (const imaging::Adjustments& a : cases)
        for (imaging::FitMode fit : {imaging::FitCrop, imaging::FitPad}) {
            options.adjustments = a;
            options.fit = fit;
            Picture picture;
            ASSERT_EQ(import(picture, "pic.png"), std::nullopt);
            EXPECT_EQ(picture.cells, decode::convertPicture(pixels, options)) << a.brightness << " " << a.contrast << " " << a.gamma << " " << a.saturation;
        }
}
