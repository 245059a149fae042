#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <sstream>

#include "support/ConvertFixture.h"
#include "support/TempDir.h"
#include "convert/Convert.h"
#include "convert/ConvertOptions.h"
#include "model/Palette.h"

namespace {

class ConvertTest : public ConvertFixture {
protected:
    Bytes ramp() const {
        Bytes b(768);
        for (int k = 0; k < 768; ++k) b[k] = static_cast<std::uint8_t>(k % 72);
        return b;
    }
};

}  // namespace

TEST_F(ConvertTest, ConvertsByExtensionSilently) {
    writeBytes(dir.file("in.MRV"), ramp());
    EXPECT_EQ(convert({dir.file("in.MRV"), dir.file("out.atr")}), 0);
    EXPECT_EQ(out.str() + err.str(), "");
    const Bytes atr = readBytes(dir.file("out.atr"));
    ASSERT_EQ(atr.size(), 768u);
    for (int k = 0; k < 768; ++k) EXPECT_EQ(atr[k], palette::attributeOf(k % 72));
    EXPECT_EQ(convert({dir.file("out.atr"), dir.file("back.mrv")}), 0);
    EXPECT_EQ(readBytes(dir.file("back.mrv")), ramp());
}

TEST_F(ConvertTest, ExplicitFormsAndForcedExtension) {
    writeBytes(dir.file("pic.bin"), ramp());
    EXPECT_EQ(convert({"--from", "mrv", "--to", "tap", dir.file("pic.bin"), dir.file("pic")}), 0);
    EXPECT_EQ(readBytes(dir.file("pic.tap")).size(), 944u);
    EXPECT_EQ(convert({"--to", "scr", dir.file("pic.bin"), dir.file("x.png"), "--from", "mrv"}), 0);
    EXPECT_EQ(readBytes(dir.file("x.png.scr")).size(), 6912u);
}

TEST_F(ConvertTest, ImagesRenderTheChosenView) {
    writeBytes(dir.file("grey.mrv"), Bytes(768, 2));
    EXPECT_EQ(convert({dir.file("grey.mrv"), dir.file("flat.bmp")}), 0);
    EXPECT_EQ(convert({"--view", "zx", dir.file("grey.mrv"), dir.file("zx.BMP")}), 0);
    const Bytes flat = readBytes(dir.file("flat.bmp")), zx = readBytes(dir.file("zx.BMP"));
    ASSERT_EQ(flat.size(), 589878u);
    ASSERT_EQ(zx.size(), 589878u);
    EXPECT_EQ(flat[54], 96);
    // Bottom row of the view is pixel row 383: the odd row of a pair, 0xAA, ink first.
    EXPECT_EQ(zx[54], 192);
    EXPECT_EQ(zx[54 + 6], 0);
    EXPECT_EQ(convert({dir.file("grey.mrv"), dir.file("p.png")}), 0);
    EXPECT_EQ(readBytes(dir.file("p.png"))[1], 'P');
}

TEST_F(ConvertTest, FileErrorsUseThePaintersTexts) {
    writeBytes(dir.file("short.mrv"), Bytes(767));
    EXPECT_EQ(convert({dir.file("short.mrv"), dir.file("o.atr")}), 1);
    EXPECT_EQ(err.str(), "murava-convert: File size: Wrong size! " + dir.file("short.mrv") + ": 767 bytes, not 768\n");
    writeBytes(dir.file("bad.mrv"), Bytes(768, 200));
    EXPECT_EQ(convert({dir.file("bad.mrv"), dir.file("o.atr")}), 1);
    EXPECT_EQ(err.str(), "murava-convert: File format: not an indexed picture: " + dir.file("bad.mrv") + "\n");
    writeBytes(dir.file("ok.mrv"), ramp());
    EXPECT_EQ(convert({dir.file("ok.mrv"), dir.file("no/dir/o.atr")}), 1);
    EXPECT_EQ(err.str(), "murava-convert: File error: cannot write " + dir.file("no/dir/o.atr") + ": No such file or directory\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("o.atr")));
}

TEST_F(ConvertTest, UsageErrors) {
    writeBytes(dir.file("ok.mrv"), ramp());
    const std::vector<std::vector<std::string>> bad = {
        {},
        {dir.file("ok.mrv")},
        {dir.file("ok.xyz"), dir.file("o.atr")},             // no loader for .xyz
        {"--from", "gif", dir.file("ok.mrv"), dir.file("o.atr")},
        {"--fit", "squash", dir.file("ok.mrv"), dir.file("o.bmp")},
        {"--match", "tv", dir.file("ok.mrv"), dir.file("o.bmp")},
        {"--dither", "ordered", dir.file("ok.mrv"), dir.file("o.bmp")},
        {"--pad", "72", dir.file("ok.mrv"), dir.file("o.bmp")},
        {"--pad", "-1", dir.file("ok.mrv"), dir.file("o.bmp")},
        {"--pad", "7x", dir.file("ok.mrv"), dir.file("o.bmp")},
        {"--strength", "1.5", dir.file("ok.mrv"), dir.file("o.bmp")},
        {"--strength", "nan", dir.file("ok.mrv"), dir.file("o.bmp")},
        {"--strength", "", dir.file("ok.mrv"), dir.file("o.bmp")},
        {dir.file("ok.mrv"), dir.file("o.gif")},             // no writer for .gif
        {dir.file("ok.mrv"), dir.file("noext")},
        {"--view", "sideways", dir.file("ok.mrv"), dir.file("o.bmp")},
        {"--to", "gif", dir.file("ok.mrv"), dir.file("o.bmp")},
        {"--bogus", dir.file("ok.mrv"), dir.file("o.bmp")},
        {"--view", "zx", "--view", "indexed", dir.file("ok.mrv"), dir.file("o.bmp")},
        {"--view"},
        {"--help", dir.file("ok.mrv"), dir.file("o.bmp")},   // --help and --version stand alone
        {dir.file("ok.mrv"), dir.file("o.bmp"), "--help"},
        {"--version", "--help"},
        {"--", "--help"},
    };
    for (const auto& args : bad) {
        EXPECT_EQ(convert(args), 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(err.str().find("usage: murava-convert"), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("o.bmp")));
}

TEST_F(ConvertTest, HelpAndVersionAlone) {
    EXPECT_EQ(convert({"--help"}), 0);
    EXPECT_EQ(out.str().rfind("usage: murava-convert", 0), 0u);
    EXPECT_EQ(err.str(), "");
    // Every option of the table is listed with its values and default.
    for (const ConvertOption& row : ConvertOptionTable) {
        EXPECT_NE(out.str().find("--" + std::string(row.name)), std::string::npos) << row.name;
        EXPECT_NE(out.str().find(optionChoices(row)), std::string::npos) << row.name;
        if (const std::string value = optionDefault(row); !value.empty()) {
            EXPECT_NE(out.str().find("(default " + value + ")"), std::string::npos) << row.name;
        }
    }
    EXPECT_EQ(convert({"--version"}), 0);
    EXPECT_EQ(out.str(), "murava-convert 0.9a\n");
}

TEST_F(ConvertTest, ValuesInAnyLetterCase) {
    writeBytes(dir.file("grey.mrv"), Bytes(768, 2));
    EXPECT_EQ(convert({"--view", "ZX", "--to", "BMP", "--from", "Mrv", dir.file("grey.mrv"), dir.file("a")}), 0);
    EXPECT_EQ(convert({"--view=zx", dir.file("grey.mrv"), dir.file("b.bmp")}), 0);
    EXPECT_EQ(readBytes(dir.file("a.bmp")), readBytes(dir.file("b.bmp")));
    EXPECT_EQ(readBytes(dir.file("a.bmp"))[54], 192);  // the ZX view, not the flat one
}

TEST_F(ConvertTest, DoubleDashEndsTheOptions) {
    writeBytes(dir.file("--x.mrv"), ramp());
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.file(""));
    EXPECT_EQ(convert({"--to", "atr", "--", "--x.mrv", "--help"}), 0) << err.str();
    EXPECT_EQ(convert({"--x.mrv", "out.atr"}), 2);  // without "--" it is an unknown option
    std::filesystem::current_path(cwd);
    EXPECT_EQ(readBytes(dir.file("--help.atr")).size(), 768u);
}

// The installed program, run as a build script would.
TEST_F(ConvertTest, CommandLineProgram) {
    writeBytes(dir.file("ok.atr"), Bytes(768, 0x47));
    const std::string command = std::string(MURAVA_CONVERT) + " '" + dir.file("ok.atr") + "' '" + dir.file("ok.tap") + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(readBytes(dir.file("ok.tap")).size(), 944u);
    EXPECT_NE(std::system((std::string(MURAVA_CONVERT) + " 2>/dev/null").c_str()), 0);
}

namespace {

// 64 x 48: left half red, right half white.
void writeHalves(const std::string& name) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 32; ++x) image.setPixel(x, y, qRgb(255, 0, 0));
    ASSERT_TRUE(image.save(QString::fromUtf8(name)));
}

}  // namespace

// A picture to a tape in one step, and the tape back to cells.
TEST_F(ConvertTest, PicturesScreensAndTapesIn) {
    writeHalves(dir.file("photo.PNG"));
    EXPECT_EQ(convert({dir.file("photo.PNG"), dir.file("pic.tap")}), 0) << err.str();
    EXPECT_EQ(out.str() + err.str(), "");
    EXPECT_EQ(readBytes(dir.file("pic.tap")).size(), 944u);
    EXPECT_EQ(convert({dir.file("pic.tap"), dir.file("pic.scr")}), 0) << err.str();
    EXPECT_EQ(convert({dir.file("pic.scr"), dir.file("pic.mrv")}), 0) << err.str();
    const Bytes cells = readBytes(dir.file("pic.mrv"));
    ASSERT_EQ(cells.size(), 768u);
    for (int k = 0; k < 768; ++k) ASSERT_EQ(cells[k], k % 32 < 16 ? 15 : 11) << k;
    // --from names the form whatever the extension says.
    std::filesystem::copy_file(dir.file("photo.PNG"), dir.file("photo.dat"));
    std::filesystem::copy_file(dir.file("pic.tap"), dir.file("tape.bin"));
    EXPECT_EQ(convert({"--from", "IMAGE", dir.file("photo.dat"), dir.file("a.mrv")}), 0) << err.str();
    EXPECT_EQ(convert({"--from", "tap", dir.file("tape.bin"), dir.file("b.mrv")}), 0) << err.str();
    EXPECT_EQ(readBytes(dir.file("a.mrv")), cells);
    EXPECT_EQ(readBytes(dir.file("b.mrv")), cells);
}

TEST_F(ConvertTest, ImportOptionsReachTheConversion) {
    QImage grey(64, 48, QImage::Format_RGB32);
    grey.fill(qRgb(188, 188, 188));
    ASSERT_TRUE(grey.save(QString::fromUtf8(dir.file("grey.png"))));
    QImage tall(48, 96, QImage::Format_RGB32);
    tall.fill(Qt::white);
    ASSERT_TRUE(tall.save(QString::fromUtf8(dir.file("tall.png"))));
    struct Case {
        std::vector<std::string> options;
        const char* input;
        int cell00, cell1600;  // cells (0, 0) and (16, 0)
    };
    const Case cases[] = {
        {{}, "grey.png", 6, 6},                                          // white on black bright
        {{"--match", "Display"}, "grey.png", 10, 10},                    // display colour 192 grey
        {{}, "tall.png", 11, 11},                                        // cropped: all white
        {{"--fit", "PAD", "--pad", "54"}, "tall.png", 54, 11},           // bars of blue on blue
        {{"--fit", "stretch"}, "tall.png", 11, 11},
        {{"--dither", "diffuse", "--strength", "0"}, "grey.png", 6, 6},  // no error passed on
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.options;
        args.push_back(dir.file(c.input));
        args.push_back(dir.file("out.mrv"));
        ASSERT_EQ(convert(args), 0) << err.str();
        const Bytes cells = readBytes(dir.file("out.mrv"));
        EXPECT_EQ(cells[0], c.cell00) << c.input << " " << args[0];
        EXPECT_EQ(cells[16], c.cell1600) << c.input << " " << args[0];
    }
}

TEST_F(ConvertTest, BadPicturesFailWithTheirMessage) {
    writeBytes(dir.file("text.jpg"), Bytes{'n', 'o', 'p', 'e'});
    writeBytes(dir.file("short.scr"), Bytes(100, 0));
    const struct {
        std::string name, message, cause;
    } cases[] = {
        {"text.jpg", "File format: not a picture: ", ""},
        {"short.scr", "File size: not a 6912-byte screen: ", ""},
        {"none.tap", "File open: cannot read: ", ": No such file or directory"},
        {"none.mrv", "File open: cannot read: ", ": No such file or directory"},
    };
    for (const auto& [name, message, cause] : cases) {
        EXPECT_EQ(convert({dir.file(name), dir.file("o.atr")}), 1) << name;
        EXPECT_EQ(err.str(), "murava-convert: " + message + dir.file(name) + cause + "\n");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("o.atr")));
}

// The program decodes pictures without any window system.
TEST_F(ConvertTest, CommandLineProgramImportsAPicture) {
    writeHalves(dir.file("photo.jpg"));
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + std::string(MURAVA_CONVERT) +
                                " '" + dir.file("photo.jpg") + "' '" + dir.file("photo.atr") + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const Bytes atr = readBytes(dir.file("photo.atr"));
    ASSERT_EQ(atr.size(), 768u);
    EXPECT_EQ(atr[0], palette::attributeOf(15));
    EXPECT_EQ(atr[31], palette::attributeOf(11));
}

// The frames of an animation tape may be pictures too, imported as one is.
TEST_F(ConvertTest, PicturesAsAnimationFrames) {
    writeHalves(dir.file("one.png"));
    writeBytes(dir.file("two.atr"), Bytes(768, 0x47));
    EXPECT_EQ(convert({"--fit", "stretch", dir.file("one.png"), dir.file("two.atr"), dir.file("anim.tap")}), 0) << err.str();
    EXPECT_GT(readBytes(dir.file("anim.tap")).size(), 944u);
    EXPECT_EQ(convert({"--pad", "80", dir.file("one.png"), dir.file("two.atr"), dir.file("bad.tap")}), 2);
    EXPECT_NE(err.str().find("--pad takes"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(dir.file("bad.tap")));
}

TEST_F(ConvertTest, AWriteThatFailsSaysWhy) {
    writeBytes(dir.file("ok.mrv"), ramp());
    writeBytes(dir.file("locked.atr"), Bytes(768));
    std::filesystem::permissions(dir.file("locked.atr"), std::filesystem::perms::owner_read);
    std::filesystem::create_directory(dir.file("folder.atr"));
    const std::pair<std::string, std::string> cases[] = {
        {"locked.atr", "Permission denied"},  // read-only: refused whoever runs us
        {"folder.atr", "Is a directory"},
        {"none/o.atr", "No such file or directory"},
    };
    for (const auto& [name, reason] : cases) {
        EXPECT_EQ(convert({dir.file("ok.mrv"), dir.file(name)}), 1) << name;
        EXPECT_EQ(err.str(), "murava-convert: File error: cannot write " + dir.file(name) + ": " + reason + "\n");
    }
}

TEST_F(ConvertTest, AnOptionThatLooksLikeAFileSaysHowToNameIt) {
    writeBytes(dir.file("ok.mrv"), ramp());
    EXPECT_EQ(convert({"-dash.png", dir.file("o.atr")}), 2);
    EXPECT_NE(err.str().find("(to name the file -dash.png, put -- before it)"), std::string::npos) << err.str();
    EXPECT_EQ(convert({"--bogus", dir.file("ok.mrv"), dir.file("o.atr")}), 2);
    EXPECT_EQ(err.str().find("put --"), std::string::npos) << err.str();
}
