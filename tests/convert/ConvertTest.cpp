// murava-convert from file to file: forms by extension or named, the view a
// picture renders, the painter's file errors, the program itself.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <sstream>

#include "support/ConvertFixture.h"
#include "support/TempDir.h"
#include "convert/Convert.h"
#include "convert/ConvertOptions.h"
#include "model/Palette.h"

TEST_F(ConvertTest, ConvertsByExtensionSilently) {
    writeBytes(dir.file("in.MRV"), ramp());
    EXPECT_EQ(convert({dir.file("in.MRV"), dir.file("out.atr")}), 0);
    EXPECT_EQ(out.str() + err.str(), "");
    const Bytes atr = readBytes(dir.file("out.atr"));
    ASSERT_EQ(atr.size(), 768u);
    // 768 cells run through the 72 colours ten times and 48 further, so every index is converted.
    // The way back must give the same cells, which works only if no two indexes share an attribute
    // byte.
    for (int k = 0; k < 768; ++k) EXPECT_EQ(atr[k], palette::attributeOf(k % 72));
    EXPECT_EQ(convert({dir.file("out.atr"), dir.file("back.mrv")}), 0);
    EXPECT_EQ(readBytes(dir.file("back.mrv")), ramp());
}

TEST_F(ConvertTest, ExplicitFormsAndForcedExtension) {
    writeBytes(dir.file("pic.bin"), ramp());
    // --to adds its extension to the name when it is not there: pic becomes pic.tap, and x.png
    // below becomes x.png.scr, with nothing replaced. The second call also has --from behind the
    // names, where it must still count.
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
    // 54 bytes of headers and 512 x 384 pixels of 3 bytes: 54 + 589824 = 589878. A row of 1536
    // bytes is a multiple of 4 and needs no padding.
    ASSERT_EQ(flat.size(), 589878u);
    ASSERT_EQ(zx.size(), 589878u);
    EXPECT_EQ(flat[54], 96);
    // Bottom row of the view is pixel row 383: the odd row of a pair, 0xAA, ink first.
    EXPECT_EQ(zx[54], 192);
    // Six bytes are two pixels of the view, which is one Spectrum pixel at double size. The
    // pattern 0xAA alternates, so after the ink comes the black paper.
    EXPECT_EQ(zx[54 + 6], 0);
    EXPECT_EQ(convert({dir.file("grey.mrv"), dir.file("p.png")}), 0);
    // A PNG begins with the byte 0x89 followed by the letters PNG.
    EXPECT_EQ(readBytes(dir.file("p.png"))[1], 'P');
}

// A failing file gives exit code 1, where a wrong command line gives 2. Each message is compared
// whole, with the path in it.
TEST_F(ConvertTest, FileErrorsUseThePaintersTexts) {
    writeBytes(dir.file("short.mrv"), Bytes(767));
    EXPECT_EQ(convert({dir.file("short.mrv"), dir.file("o.atr")}), 1);
    EXPECT_EQ(err.str(), "murava-convert: File size: Wrong size! " + dir.file("short.mrv") + ": 767 bytes, not 768\n");
    // The size is right this time, but 200 lies beyond the last palette index, 71, so the content
    // is what is refused.
    writeBytes(dir.file("bad.mrv"), Bytes(768, 200));
    EXPECT_EQ(convert({dir.file("bad.mrv"), dir.file("o.atr")}), 1);
    EXPECT_EQ(err.str(), "murava-convert: File format: not an indexed picture: " + dir.file("bad.mrv") + "\n");
    writeBytes(dir.file("ok.mrv"), ramp());
    EXPECT_EQ(convert({dir.file("ok.mrv"), dir.file("no/dir/o.atr")}), 1);
    EXPECT_EQ(err.str(), "murava-convert: File error: cannot write " + dir.file("no/dir/o.atr") + ": No such file or directory\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("o.atr")));
}

// The installed program, run as a build script would.
TEST_F(ConvertTest, CommandLineProgram) {
    writeBytes(dir.file("ok.atr"), Bytes(768, 0x47));
    const std::string command = std::string(MURAVA_CONVERT) + " '" + dir.file("ok.atr") + "' '" + dir.file("ok.tap") + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(readBytes(dir.file("ok.tap")).size(), 944u);
    // std::system returns the shell's status in a form that depends on the platform, so only zero
    // or not zero is tested. Called without arguments, the program must fail.
    EXPECT_NE(std::system((std::string(MURAVA_CONVERT) + " 2>/dev/null").c_str()), 0);
}

TEST_F(ConvertTest, AWriteThatFailsSaysWhy) {
    writeBytes(dir.file("ok.mrv"), ramp());
    writeBytes(dir.file("locked.atr"), Bytes(768));
    std::filesystem::permissions(dir.file("locked.atr"), std::filesystem::perms::owner_read);
    std::filesystem::create_directory(dir.file("folder.atr"));
    // The input is valid in each case, so the failure comes from the output: an existing file
    // without write permission, a directory in its place, and a parent directory that does not
    // exist.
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
