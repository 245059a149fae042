// The choice of form by signature and the one way in for picture files.
#include <gtest/gtest.h>

#include <string_view>

#include "support/DecodeFixture.h"
#include "support/TempDir.h"
#include "forms/DecodePicture.h"
#include "forms/PictureForm.h"

namespace {

// The name of the form whose signature the bytes carry, empty for none.
std::string_view formOf(std::string_view bytes) {
    const FileForm* form = decode::pictureFormOf(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return form ? form->name : std::string_view{};
}

}  // namespace

TEST(PictureForm, SignaturesOfTheSixAndNothingElse) {
    using namespace std::string_view_literals;
    struct Case {
        std::string_view bytes;
        std::string_view form;  // its name in the table of forms, empty for none
    };
    const Case cases[] = {
        {"\x89PNG\r\n\x1A\n\0\0\0\x0D"sv, "png"sv},
        {"\xFF\xD8\xFF\xE0\0\x10JFIF"sv, "jpeg"sv},
        {"GIF87a\x01\0"sv, "gif"sv},
        {"GIF89a\x01\0"sv, "gif"sv},
        {"BM\x36\0\0\0\0\0"sv, "bmp"sv},
        {"RIFF\x10\0\0\0WEBPVP8 "sv, "webp"sv},
        {"II*\0\x08\0\0\0"sv, "tiff"sv},
        {"MM\0*\0\0\0\x08"sv, "tiff"sv},
        {"RIFF\x10\0\0\0WAVEfmt "sv, ""sv},  // a sound
        {"\x89PNG\r\n"sv, ""sv},              // cut inside the signature
        {"GIF90a"sv, ""sv},
        {"\xFF\xD8"sv, ""sv},
        {"<svg xmlns=\"http://www.w3.org/2000/svg\"/>"sv, ""sv},
        {"/* XPM */\nstatic char"sv, ""sv},
        {"\0\0\1\0\1\0\x10\x10"sv, ""sv},  // an icon
        {"\0\0\2\0\0\0\0\0"sv, ""sv},      // a TGA's start
        {"icns\0\0\1\0"sv, ""sv},
        {""sv, ""sv},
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
