// The converter's options of the tape forms (--title and --author for a
// .tzx, --rate for a .wav), each only with its form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/Atr.h"
#include "forms/FormFunctions.h"
#include "forms/Tap.h"
#include "forms/Tzx.h"
#include "forms/Wav.h"
#include "support/TapeBlocksRead.h"
#include "support/TapeForms.h"

// The title defaults to the output's name without folder and extension, and
// no author stands unless given; both come from the converter's options.
TEST_F(TapeFormsTest, ConverterLabelsTheTzx) {
    ASSERT_TRUE(saveAttributeFile({rampPicture(), blankImage()}, dir.file("pic.atr")));
    ASSERT_EQ(convert({dir.file("pic.atr"), dir.file("pic.tzx")}), 0) << err.str();
    EXPECT_EQ(readTzx(readBytes(dir.file("pic.tzx"))).texts,
              (std::vector<std::pair<int, std::string>>{{0x00, "pic"}, {0x08, "Murava painter 0.9a"}}));
    ASSERT_EQ(convert({"--title", "Zebra crossing", "--author", "J. Smith", dir.file("pic.atr"), dir.file("other")}), 2);
    ASSERT_EQ(convert({"--title", "Zebra crossing", "--author", "J. Smith", "--to", "tzx", dir.file("pic.atr"), dir.file("other")}),
              0)
        << err.str();
    const TzxRead read = readTzx(readBytes(dir.file("other.tzx")));
    EXPECT_EQ(read.texts, (std::vector<std::pair<int, std::string>>{{0x00, "Zebra crossing"}, {0x02, "J. Smith"},
                                                                     {0x08, "Murava painter 0.9a"}}));
    EXPECT_EQ(read.blocks, pictureTape(rampPicture()));
}

// Each tape option with a form it does not belong to is a usage error, and
// --rate takes only 8000..192000; nothing is written then.
TEST_F(TapeFormsTest, TapeOptionsOnlyWithTheirForm) {
    ASSERT_TRUE(saveAttributeFile({rampPicture(), blankImage()}, dir.file("pic.atr")));
    const struct {
        std::vector<std::string> options;
        const char* output;
        int status;
    } cases[] = {
        {{"--title", "x"}, "a.tap", 2},     {{"--author", "x"}, "a.wav", 2},  {{"--title", "x"}, "a.scr", 2},
        {{"--rate", "22050"}, "a.tzx", 2},  {{"--rate", "7999"}, "a.wav", 2}, {{"--rate", "192001"}, "a.wav", 2},
        {{"--rate", "44k"}, "a.wav", 2},    {{"--rate", ""}, "a.wav", 2},     {{"--rate", "8000"}, "a.wav", 0},
        {{"--rate", "192000"}, "a.wav", 0}, {{"--author", "x"}, "a.tzx", 0},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(dir.file(c.output));
        std::vector<std::string> args = c.options;
        args.push_back(dir.file("pic.atr"));
        args.push_back(dir.file(c.output));
        EXPECT_EQ(convert(args), c.status) << c.options[0] << " " << c.options[1] << " " << c.output << ": " << err.str();
        EXPECT_EQ(std::filesystem::exists(dir.file(c.output)), c.status == 0) << c.output;
    }
    // Two INPUTs: the animation tape's options the same way.
    EXPECT_EQ(convert({"--title", "x", dir.file("pic.atr"), dir.file("pic.atr"), dir.file("anim.wav")}), 2);
    EXPECT_EQ(convert({"--rate", "22050", dir.file("pic.atr"), dir.file("pic.atr"), dir.file("anim.wav")}), 0) << err.str();
}
