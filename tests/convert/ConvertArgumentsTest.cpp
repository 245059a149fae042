// murava-convert's command line: usage errors, --help and --version, values
// in any letter case, -- before names that look like options.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "convert/ConvertArguments.h"
#include "convert/ConvertOptions.h"
#include "support/ConvertFixture.h"

// Each row is a command line that must be refused with exit code 2, the usage text on the error
// stream and nothing on the output stream. ok.mrv holds a valid picture, so a refusal comes from
// the arguments and not from the file's content. ok.xyz is not written at all, yet 2 is expected
// and not the 1 of an unreadable file, so the form has to be settled before the input is read.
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
        // The first row is empty, so args[0] may be touched only after the check for that.
        EXPECT_EQ(convert(args), 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(err.str().find("usage: murava-convert"), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
    // o.bmp is the output of many rows, so its absence after the loop shows that none of them
    // wrote it on the way to the refusal.
    EXPECT_FALSE(std::filesystem::exists(dir.file("o.bmp")));
}

TEST_F(ConvertTest, HelpAndVersionAlone) {
    EXPECT_EQ(convert({"--help"}), 0);
    // rfind from position 0 can match only at the very beginning: 0 means the text starts with the
    // usage line, npos that it does not.
    EXPECT_EQ(out.str().rfind("usage: murava-convert", 0), 0u);
    EXPECT_EQ(err.str(), "");
    // Every option of the table is listed with its values and default.
    for (const ConvertOption& row : ConvertOptionTable) {
        EXPECT_NE(out.str().find("--" + std::string(row.name)), std::string::npos) << row.name;
        EXPECT_NE(out.str().find(optionChoices(row)), std::string::npos) << row.name;
        // An empty text means there is no default to look up, so only the name and the choices are
        // required of such a row.
        if (const std::string value = optionDefault(row); !value.empty()) {
            EXPECT_NE(out.str().find("(default " + value + ")"), std::string::npos) << row.name;
        }
    }
    EXPECT_EQ(convert({"--version"}), 0);
    EXPECT_EQ(out.str(), "murava-convert 0.9a\n");
}

TEST_F(ConvertTest, ValuesInAnyLetterCase) {
    writeBytes(dir.file("grey.mrv"), Bytes(768, 2));
    // The output "a" has no extension, so --to BMP adds one in lower case and the result is read
    // back as a.bmp. The next call asks for the same view as --view=zx, and equal bytes show that
    // neither letter case nor the "=" spelling changes the picture.
    EXPECT_EQ(convert({"--view", "ZX", "--to", "BMP", "--from", "Mrv", dir.file("grey.mrv"), dir.file("a")}), 0);
    EXPECT_EQ(convert({"--view=zx", dir.file("grey.mrv"), dir.file("b.bmp")}), 0);
    EXPECT_EQ(readBytes(dir.file("a.bmp")), readBytes(dir.file("b.bmp")));
    // The BMP headers take 14 + 40 bytes, so byte 54 is the first of the pixels. For colour 2 the
    // ZX view has 192 there and the default flat view 96, so an ignored "ZX" would show.
    EXPECT_EQ(readBytes(dir.file("a.bmp"))[54], 192);  // the ZX view, not the flat one
}

TEST_F(ConvertTest, DoubleDashEndsTheOptions) {
    writeBytes(dir.file("--x.mrv"), ramp());
    // The names must begin with dashes, which the path from dir.file would hide, so the test uses
    // bare names inside the directory. The current directory belongs to the whole process and must
    // be put back. The checks in between are EXPECT, since a failing ASSERT would return before
    // that.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.file(""));
    // After "--" the word --help is the output's name, and --to atr turns it into --help.atr.
    EXPECT_EQ(convert({"--to", "atr", "--", "--x.mrv", "--help"}), 0) << err.str();
    EXPECT_EQ(convert({"--x.mrv", "out.atr"}), 2);  // without "--" it is an unknown option
    std::filesystem::current_path(cwd);
    EXPECT_EQ(readBytes(dir.file("--help.atr")).size(), 768u);
}

TEST_F(ConvertTest, AnOptionThatLooksLikeAFileSaysHowToNameIt) {
    writeBytes(dir.file("ok.mrv"), ramp());
    EXPECT_EQ(convert({"-dash.png", dir.file("o.atr")}), 2);
    EXPECT_NE(err.str().find("(to name the file -dash.png, put -- before it)"), std::string::npos) << err.str();
    // An unknown option that does not resemble a file name gets no hint. The error stream must
    // hold the text of the last call alone here, or the hint from the call before would be found.
    EXPECT_EQ(convert({"--bogus", dir.file("ok.mrv"), dir.file("o.atr")}), 2);
    EXPECT_EQ(err.str().find("put --"), std::string::npos) << err.str();
}

namespace {

ConvertParse parse(const std::vector<std::string>& args) { return parseConvertArguments(args); }

}  // namespace

// What remains once the options and their values are taken out are the names: the last is the
// output, those before it the inputs. --once takes no value, so the out.tap behind it stays a
// name, while --gamma takes the 1.5.
TEST(ConvertArguments, OptionsStandAnywhereWithTheirValues) {
    const ConvertParse parsed = parse({"in.png", "--gamma", "1.5", "--view=ZX", "--once", "out.tap"});
    ASSERT_TRUE(parsed.arguments) << parsed.error;
    const ConvertArguments& a = *parsed.arguments;
    EXPECT_EQ(a.inputs, std::vector<std::string>{"in.png"});
    EXPECT_EQ(a.output, "out.tap");
    EXPECT_EQ(a.value("gamma"), "1.5");
    EXPECT_EQ(a.value("view"), "zx");  // choices in any letter case
    EXPECT_TRUE(a.isGiven("once"));
    EXPECT_FALSE(a.isGiven("fps"));
    // value() falls back to the default, so only isGiven() tells a default 10 from a typed one.
    EXPECT_EQ(a.value("fps"), "10");  // the default when not given
}

TEST(ConvertArguments, ValuesAreTakenAsTheyStand) {
    // A value may start with "-"; "=" may stand inside one; "--" ends the options.
    const ConvertParse parsed = parse({"--brightness", "-0.5", "--title=a=b", "--", "-dash.png", "--x.mrv", "out.atr"});
    ASSERT_TRUE(parsed.arguments) << parsed.error;
    EXPECT_EQ(parsed.arguments->value("brightness"), "-0.5");
    // The first "=" parts the name from the value; a later one belongs to the value.
    EXPECT_EQ(parsed.arguments->value("title"), "a=b");
    EXPECT_EQ(parsed.arguments->inputs, (std::vector<std::string>{"-dash.png", "--x.mrv"}));
    EXPECT_EQ(parsed.arguments->output, "out.atr");
    EXPECT_EQ(parse({"-", "out.atr"}).arguments->inputs, std::vector<std::string>{"-"});  // "-" is a name
}

TEST(ConvertArguments, RefusalsSayWhy) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The hint about "--" is expected for -dash.png and --x.mrv but not for -x, --nope or --gam. A
    // value attached with "=" is left out of the message, so --nope=3 is reported as '--nope'. A
    // single name counts as the input, which is why "a" alone lacks an OUTPUT and not an INPUT.
    const Case cases[] = {
        {{"--gamma"}, "missing value after '--gamma'"},
        {{"a", "b", "--title"}, "missing value after '--title'"},
        {{"--once=1", "a", "b"}, "unexpected value after '--once'"},
        {{"--nope", "a", "b"}, "unknown option '--nope'"},
        {{"--nope=3", "a", "b"}, "unknown option '--nope'"},
        {{"-x", "a", "b"}, "unknown option '-x'"},
        {{"-gamma", "2", "a", "b"}, "unknown option '-gamma'"},
        {{"--gam", "2", "a", "b"}, "unknown option '--gam'"},  // no abbreviations
        {{"-dash.png", "out.atr"}, "unknown option '-dash.png' (to name the file -dash.png, put -- before it)"},
        {{"--x.mrv", "out.atr"}, "unknown option '--x.mrv' (to name the file --x.mrv, put -- before it)"},
        {{"--gamma", "2", "--gamma", "3", "a", "b"}, "--gamma is given more than once"},
        {{"--view", "flat", "a", "b"}, "--view takes zx|indexed, not 'flat'"},
        {{}, "no INPUT and OUTPUT given"},
        {{"a"}, "no OUTPUT given"},
        {{"--", "a"}, "no OUTPUT given"},
    };
    for (const Case& c : cases) {
        const ConvertParse parsed = parse(c.args);
        // A refusal has two sides, both checked: no arguments to work with, and one message,
        // compared whole so that a change of wording shows here.
        EXPECT_FALSE(parsed.arguments) << c.error;
        EXPECT_EQ(parsed.error, c.error);
    }
}
