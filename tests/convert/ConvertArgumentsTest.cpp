// murava-convert's command line: usage errors, --help and --version, values
// in any letter case, -- before names that look like options.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "convert/ConvertOptions.h"
#include "support/ConvertFixture.h"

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

TEST_F(ConvertTest, AnOptionThatLooksLikeAFileSaysHowToNameIt) {
    writeBytes(dir.file("ok.mrv"), ramp());
    EXPECT_EQ(convert({"-dash.png", dir.file("o.atr")}), 2);
    EXPECT_NE(err.str().find("(to name the file -dash.png, put -- before it)"), std::string::npos) << err.str();
    EXPECT_EQ(convert({"--bogus", dir.file("ok.mrv"), dir.file("o.atr")}), 2);
    EXPECT_EQ(err.str().find("put --"), std::string::npos) << err.str();
}
