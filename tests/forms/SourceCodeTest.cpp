/*
 * Turns attribute bytes into assembler or C source, builds that source with the real tools, and
 * compares the bytes that come out with those that went in. Two tests run the converter and then
 * pasmo and z80asm, or cc, on its output; one checks only how the form and the label follow from
 * the file names. The last calls the label and source functions directly to try many reserved
 * words in one program. The tools are started through the shell and must be on the PATH, since a
 * command that can't run fails its test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>

#include "support/TempDir.h"
#include "convert/Convert.h"
#include "forms/SourceCode.h"
#include "model/Picture.h"

// --to asm and --to h: the picture's attribute bytes as source that real
// assemblers and a C compiler turn back into exactly the .atr file.
namespace {

// Googletest builds a new fixture for each test, so file names such as main.asm can repeat between
// tests. Inside a loop they are overwritten by each case.
class SourceFormsTest : public ::testing::Test {
protected:
    TempDir dir;

    // An .atr of every byte value 0..255 and then some, so every digit shows.
    std::string writeAtr() {
        Bytes atr(768);
        // As 7 is odd, each block of 256 cells runs through all 256 byte values once. Adding k /
        // 256 shifts each block by one, so cells 0, 256 and 512 hold 0, 1 and 2, and swapped
        // blocks would show.
        for (int k = 0; k < 768; ++k) atr[k] = static_cast<std::uint8_t>(k * 7 + k / 256);
        writeBytes(dir.file("in.atr"), atr);
        return dir.file("in.atr");
    }
    int convert(std::vector<std::string> args) {
        std::ostringstream out, err;
        const int status = convertMain(args, out, err);
        // A conversion must print nothing, even when it succeeds. This is an EXPECT so that the
        // status is still returned to the caller, which asserts on it.
        EXPECT_EQ(out.str() + err.str(), "");
        return status;
    }
    // The shell needs the quotes for names with a space, such as My Pic-2.ASM. A name with a
    // single quote in it would end the quoting early.
    std::string quoted(const std::string& name) const { return "'" + name + "'"; }
};

struct LabelCase {
    const char* output;    // as given to murava-convert
    const char* written;   // the file it writes, in the test folder
    const char* label;     // the label or array name inside
};

// An output without the form's extension gets it added, while one in capitals counts as present
// and is kept. The label ends at the first dot, and characters that can't stand in a label become
// underscores.
const LabelCase LabelCases[] = {
    {"title.asm", "title.asm", "title"},
    {"My Pic-2.ASM", "My Pic-2.ASM", "My_Pic_2"},
    {"ld", "ld.asm", "ld_"},                 // an instruction
    {"3d.asm", "3d.asm", "picture_3d"},      // starts with a digit
    {"frame.01.asm", "frame.01.asm", "frame"},
};

}  // namespace

TEST_F(SourceFormsTest, AssemblerIncludeAssemblesToTheAtrBytes) {
    const std::string atr = writeAtr();
    for (const LabelCase& c : LabelCases) {
        ASSERT_EQ(convert({"--to", "asm", atr, dir.file(c.output)}), 0) << c.output;
        const std::string source = dir.file(c.written);
        const Bytes text = readBytes(source);
        const std::string asText(text.begin(), text.end());
        // The line breaks on both sides make the label stand alone on its line, so the same word
        // in a comment doesn't count.
        const std::string labelLine = std::string("\n").append(c.label).append(":\n");
        EXPECT_NE(asText.find(labelLine), std::string::npos) << asText.substr(0, 200);
        EXPECT_NE(asText.find("; row 23\n"), std::string::npos);
        // 24 lines of 32 bytes, each with its row comment.
        int rows = 0;
        // Every "defb" in the text is taken as a row, so the word must not turn up in the file's
        // other lines or comments.
        for (std::size_t at = asText.find("defb"); at != std::string::npos; at = asText.find("defb", at + 1)) {
            const std::size_t end = asText.find('\n', at);
            const std::string line = asText.substr(at, end - at);
            // 31 commas separate 32 values. The count covers the whole line, so the row comment
            // must have no comma.
            EXPECT_EQ(std::count(line.begin(), line.end(), ','), 31) << line;
            EXPECT_NE(line.find("; row " + std::to_string(rows)), std::string::npos) << line;
            ++rows;
        }
        EXPECT_EQ(rows, 24);

        // Included by a program that uses the label, as a demo would.
        const std::string main = dir.file("main.asm");
        // The include comes straight after org, which puts the label at 32768. The defw then adds
        // two bytes after the 768, low byte first, and so proves the label's value as well as its
        // syntax.
        writeBytes(main, [&] {
            const std::string m = "        org 32768\n        include \"" + source + "\"\n        defw " + c.label + "\n";
            return Bytes(m.begin(), m.end());
        }());
        const std::string pasmoOut = dir.file("pasmo.bin"), z80asmOut = dir.file("z80asm.bin");
        ASSERT_EQ(std::system(("pasmo " + quoted(main) + " " + quoted(pasmoOut)).c_str()), 0) << c.output;
        ASSERT_EQ(std::system(("z80asm -o " + quoted(z80asmOut) + " " + quoted(main)).c_str()), 0) << c.output;
        Bytes expected = readBytes(atr);
        expected.insert(expected.end(), {0x00, 0x80});  // the label's address, 32768
        EXPECT_EQ(readBytes(pasmoOut), expected) << "pasmo, " << c.output;
        EXPECT_EQ(readBytes(z80asmOut), expected) << "z80asm, " << c.output;
    }
}

TEST_F(SourceFormsTest, FormFromTheOutputsExtension) {
    const std::string atr = writeAtr();
    const auto text = [&](const std::string& name) {
        const Bytes bytes = readBytes(dir.file(name));
        return std::string(bytes.begin(), bytes.end());
    };
    ASSERT_EQ(convert({atr, dir.file("alpha.asm")}), 0);
    ASSERT_EQ(convert({atr, dir.file("beta.H")}), 0);
    // Searching backwards from position 0 can match only there, so this asks whether the text
    // starts with the words.
    EXPECT_EQ(text("alpha.asm").rfind("; alpha: ", 0), 0u);
    EXPECT_NE(text("beta.H").find("static const unsigned char beta[768]"), std::string::npos);
    ASSERT_EQ(convert({"--to", "ASM", atr, dir.file("gamma.h")}), 0);  // --to wins, and its extension goes on
    EXPECT_NE(text("gamma.h.asm").find("\ngamma:\n"), std::string::npos);
    ASSERT_EQ(convert({atr, dir.file("c.asm")}), 0);  // a register's name is no label
    EXPECT_NE(text("c.asm").find("\nc_:\n"), std::string::npos);
}

TEST_F(SourceFormsTest, CHeaderCompilesToTheAtrBytes) {
    const std::string atr = writeAtr();
    const LabelCase headers[] = {
        {"title.h", "title.h", "title"},
        {"My Pic-2", "My Pic-2.h", "My_Pic_2"},
        {"int.h", "int.h", "int_"},  // a C keyword
        {"9.H", "9.H", "picture_9"},
    };
    for (const LabelCase& c : headers) {
        ASSERT_EQ(convert({"--to", "h", atr, dir.file(c.output)}), 0) << c.output;
        const std::string header = dir.file(c.written);
        const Bytes text = readBytes(header);
        const std::string asText(text.begin(), text.end());
        EXPECT_NE(asText.find("static const unsigned char " + std::string(c.label) + "[768] = {"), std::string::npos);
        EXPECT_NE(asText.find("#ifndef "), std::string::npos);
        // 24 data rows and 8 other lines. A line added to or taken from the header's layout
        // changes this number.
        EXPECT_EQ(std::count(asText.begin(), asText.end(), '\n'), 24 + 8) << asText;

        // Included twice (the guard keeps it once), compiled strictly, run.
        const std::string program = dir.file("main.c"), binary = dir.file("main"), dump = dir.file("dump.bin");
        // The program writes the array raw to stdout, and returns 1 on a short write so that the
        // run itself fails. Without the guard, the second include would define the array twice and
        // not compile.
        const std::string source = "#include \"" + header + "\"\n#include \"" + header + "\"\n#include <stdio.h>\n"
                                   "int main(void) { return fwrite(" + c.label + ", 1, sizeof " + c.label +
                                   ", stdout) == 768 ? 0 : 1; }\n";
        writeBytes(program, Bytes(source.begin(), source.end()));
        ASSERT_EQ(std::system(("cc -std=c99 -Wall -Wextra -pedantic -Werror -o " + quoted(binary) + " " + quoted(program)).c_str()), 0) << c.output;
        ASSERT_EQ(std::system((quoted(binary) + " > " + quoted(dump)).c_str()), 0);
        EXPECT_EQ(readBytes(dump), readBytes(atr)) << c.output;
    }
}

// Words pasmo reads as its operators and directives: a file named after one
// gets a label both assemblers take, and each label still marks its bytes.
TEST_F(SourceFormsTest, AssemblerWordsMakeLabelsBothAssemblersTake) {
    // Each word takes 768 bytes and a two-byte defw from 32768 up, so 42 words are the most that
    // fit below 65536. HIGH and Mod repeat earlier words in other capitals, and their labels must
    // stay distinct.
    const char* const words[] = {"high", "low", "not", "mod", "shl", "shr", "eq", "ne", "lt", "le", "gt", "ge",
                                 "nul", "defined", "defm", "defl", "incbin", "public", "local", "proc", "endp",
                                 "irp", "exitm", "if", "else", "endif", "rept", "endm", "macro", "include",
                                 "end", "org", "equ", "defb", "defw", "defs", "db", "dw", "ds", "HIGH", "Mod"};
    Picture picture;
    for (int k = 0; k < 768; ++k) picture.attributes()[k] = static_cast<std::uint8_t>(k * 5);
    // The defw lines are gathered apart and added after all the blocks. Between the blocks they
    // would shift each later label by two bytes.
    std::string source = "        org 32768\n", uses;
    Bytes expected;
    for (const char* word : words) {
        const std::string label = sourceLabel(std::string(word) + ".asm");
        EXPECT_EQ(label, std::string(word) + "_") << word;
        source += assemblerSource(picture, label);
        uses += "        defw " + label + "\n";
        expected.insert(expected.end(), picture.attributes(), picture.attributes() + 768);
    }
    for (std::size_t i = 0; i < std::size(words); ++i) {
        // Every block holds the same bytes, so only these addresses tell the labels apart. The
        // second word's label is at 33536, 0x8300, stored as 00 83.
        const unsigned address = 32768 + 768 * static_cast<unsigned>(i);
        expected.insert(expected.end(), {static_cast<std::uint8_t>(address & 0xFF), static_cast<std::uint8_t>(address >> 8)});
    }
    source += uses;
    const std::string main = dir.file("words.asm"), pasmoOut = dir.file("pasmo.bin"), z80asmOut = dir.file("z80asm.bin");
    writeBytes(main, Bytes(source.begin(), source.end()));
    ASSERT_EQ(std::system(("pasmo " + quoted(main) + " " + quoted(pasmoOut)).c_str()), 0);
    ASSERT_EQ(std::system(("z80asm -o " + quoted(z80asmOut) + " " + quoted(main)).c_str()), 0);
    EXPECT_EQ(readBytes(pasmoOut), expected);
    EXPECT_EQ(readBytes(z80asmOut), expected);
}
