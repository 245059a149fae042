// The choice of form by signature and the one way in for picture files.
#include <gtest/gtest.h>

#include <string_view>

#include "support/DecodeFixture.h"
#include "support/TempDir.h"
#include "forms/DecodePicture.h"
#include "forms/PictureForm.h"

namespace {

std::optional<decode::PictureForm> formOf(std::string_view bytes) {
    return decode::pictureFormOf(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

TEST(PictureForm, SignaturesOfTheSixAndNothingElse) {
    using namespace std::string_view_literals;
    struct Case {
        std::string_view bytes;
        std::optional<decode::PictureForm> form;
    };
    const Case cases[] = {
        {"\x89PNG\r\n\x1A\n\0\0\0\x0D"sv, decode::PicturePng},
        {"\xFF\xD8\xFF\xE0\0\x10JFIF"sv, decode::PictureJpeg},
        {"GIF87a\x01\0"sv, decode::PictureGif},
        {"GIF89a\x01\0"sv, decode::PictureGif},
        {"BM\x36\0\0\0\0\0"sv, decode::PictureBmp},
        {"RIFF\x10\0\0\0WEBPVP8 "sv, decode::PictureWebp},
        {"II*\0\x08\0\0\0"sv, decode::PictureTiff},
        {"MM\0*\0\0\0\x08"sv, decode::PictureTiff},
        {"RIFF\x10\0\0\0WAVEfmt "sv, std::nullopt},  // a sound
        {"\x89PNG\r\n"sv, std::nullopt},              // cut inside the signature
        {"GIF90a"sv, std::nullopt},
        {"\xFF\xD8"sv, std::nullopt},
        {"<svg xmlns=\"http://www.w3.org/2000/svg\"/>"sv, std::nullopt},
        {"/* XPM */\nstatic char"sv, std::nullopt},
        {"\0\0\1\0\1\0\x10\x10"sv, std::nullopt},  // an icon
        {"\0\0\2\0\0\0\0\0"sv, std::nullopt},      // a TGA's start
        {"icns\0\0\1\0"sv, std::nullopt},
        {""sv, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(formOf(c.bytes), c.form) << c.bytes;
}

// By content only: other forms under picture names are not pictures, and
// a picture under another form's name is read as what it is.
TEST(PictureForm, TheFileIsReadByItsContent) {
    TempDir dir;
    const auto write = [&](const std::string& name, std::string_view text) {
        writeBytes(dir.file(name), Bytes(text.begin(), text.end()));
        return dir.file(name);
    };
    decodetest::CopySink sink;
    const decode::DecodeRequest request = decode::importRequest();
    for (const char* name : {"drawing.png", "icon.bmp", "pixmap.gif", "x.jpg", "y.webp", "z.tif"}) {
        const std::string svg = write(name, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"9\"/>");
        EXPECT_EQ(decode::decodePictureFile(svg, request, sink), DecodeNotPicture) << name;
    }
    EXPECT_EQ(decode::decodePictureFile(write("empty.png", ""), request, sink), DecodeNotPicture);
    EXPECT_EQ(decode::decodePictureFile(write("icon.png", std::string_view("\0\0\1\0\1\0\x10\x10", 8)), request, sink), DecodeNotPicture);
    EXPECT_EQ(decode::decodePictureFile(dir.file("missing.png"), request, sink), DecodeCannotRead);
    std::filesystem::create_directory(dir.file("folder.png"));
    EXPECT_EQ(decode::decodePictureFile(dir.file("folder.png"), request, sink), DecodeCannotRead);
    EXPECT_EQ(sink.begins, 0);

    // A 2 x 1 BMP named .jpg.
    Bytes bmp{'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0};
    bmp.resize(54, 0);
    for (std::uint8_t b : {0, 0, 255, 255, 0, 0, 0, 0}) bmp.push_back(b);  // red, blue, padding
    writeBytes(dir.file("really-a-bmp.jpg"), bmp);
    ASSERT_FALSE(decode::decodePictureFile(dir.file("really-a-bmp.jpg"), request, sink));
    EXPECT_EQ(sink.shape.width, 2);
    EXPECT_EQ(sink.at(0, 0), (decodetest::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(sink.at(1, 0), (decodetest::Rgba{0, 0, 255, 255}));
}
