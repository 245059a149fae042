// The converter's options and the one table of import options: every import
// row reaches the converter's table, its --help and its parser.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "convert/ConvertArguments.h"
#include "convert/ConvertInput.h"
#include "imaging/ImportOptionTable.h"

using namespace imaging;

// Every import field has one row; the converter's table holds every one of
// them in the import table's order, with its choices, default and range.
TEST(ImportOptionTable, EveryRowReachesTheConverterInOneOrder) {
    // The converter's table also holds options of its own, for which importRowOf gives null; they
    // are skipped. The names left must equal the import table's in the same order, so a missing,
    // doubled or moved row fails the comparison below.
    std::vector<std::string_view> convertOrder;
    for (const ConvertOption& option : ConvertOptionTable)
        if (const ImportOptionRow* row = importRowOf(option)) convertOrder.push_back(row->name);
    std::vector<std::string_view> tableOrder;
    for (std::size_t k = 0; k < ImportOptionTable.size(); ++k) {
        const ImportOptionRow& row = ImportOptionTable[k];
        // A field's enum value is also its row's index, so a new field has to be put at the same
        // place in both. The address is compared next because importOptionRow must hand out the
        // table's own row, not a copy.
        EXPECT_EQ(row.field, static_cast<ImportField>(k)) << row.name;
        EXPECT_EQ(&importOptionRow(row.field), &row);
        EXPECT_EQ(row.kind == ImportKindChoice, !row.choices.empty()) << row.name;
        tableOrder.push_back(row.name);
    }
    EXPECT_EQ(convertOrder, tableOrder);

    const std::string help = convertHelpText();
    for (const ImportOptionRow& row : ImportOptionTable) {
        const std::string values = row.kind == ImportKindChoice ? importChoiceNames(row) : std::string(row.valueName);
        const std::string line = "--" + std::string(row.name) + " " + values;
        const std::size_t at = help.find(line);
        ASSERT_NE(at, std::string::npos) << line;
        // The search is cut at the end of the line, so the help text and the default must stand
        // beside their own option and cannot be found at another. Without a newline the length is
        // huge and substr stops at the end of the text.
        const std::string rest = help.substr(at, help.find('\n', at) - at);
        EXPECT_NE(rest.find(std::string(row.help)), std::string::npos) << rest;
        EXPECT_NE(rest.find("(default " + importValueText(row, ImportOptions{}) + ")"), std::string::npos) << rest;
    }
}

// Parsing a command line: the defaults give ImportOptions{}; each row's
// ends are taken and one step past them refused with the row's range.
TEST(ImportOptionTable, ParsingFollowsTheRows) {
    // Adds the two names that a complete command line needs; only the arguments are parsed here.
    // The check is EXPECT because ASSERT cannot stand in a lambda that returns a value, so a
    // refusal gives an empty result for the caller to test.
    const auto parse = [](std::vector<std::string> args) {
        args.insert(args.end(), {"in.png", "out.mrv"});
        const ConvertParse parsed = parseConvertArguments(args);
        EXPECT_TRUE(parsed.arguments) << parsed.error;
        return parsed.arguments ? importOptionsOf(*parsed.arguments) : ImportOptionsParse{};
    };
    const ImportOptionsParse defaults = parse({});
    ASSERT_TRUE(defaults.options);
    for (const ImportOptionRow& row : ImportOptionTable)
        EXPECT_EQ(importValue(*defaults.options, row.field), importValue(ImportOptions{}, row.field)) << row.name;

    for (const ImportOptionRow& row : ImportOptionTable) {
        const std::string option = "--" + std::string(row.name);
        if (row.kind == ImportKindChoice) {
            for (std::size_t k = 0; k < row.choices.size(); ++k) {
                const ImportOptionsParse p = parse({option, std::string(row.choices[k].name)});
                ASSERT_TRUE(p.options) << option;
                // A choice's value is its index among the row's choices.
                EXPECT_EQ(importValue(*p.options, row.field), double(k)) << option;
            }
            continue;
        }
        for (const double end : {row.minimum, row.maximum}) {
            char text[32];
            std::snprintf(text, sizeof text, "%g", end);
            const ImportOptionsParse p = parse({option, text});
            ASSERT_TRUE(p.options) << option << " " << text;
            // The bound goes through text into a float, and 0.2 as a float is not the double 0.2,
            // so both sides are compared as floats.
            EXPECT_FLOAT_EQ(float(importValue(*p.options, row.field)), float(end)) << option;
        }
        // For --pad with 0..71 this tries -0.5 and 71.5, for --gamma with 0.2..5 it tries -0.3 and
        // 5.5.
        for (const double past : {row.minimum - 0.5, row.maximum + 0.5}) {
            char text[32];
            std::snprintf(text, sizeof text, "%g", past);
            const ImportOptionsParse p = parse({option, text});
            EXPECT_FALSE(p.options) << option << " " << text;
            EXPECT_EQ(p.error, option + " takes " + importValueRange(row) + ", not '" + text + "'");
        }
    }
    EXPECT_EQ(importValueRange(importOptionRow(ImportPad)), "a palette index 0..71");
    EXPECT_EQ(importValueRange(importOptionRow(ImportGamma)), "a number 0.2..5");

    const ImportOptionsParse set = parse({"--brightness", "0.25", "--contrast", "1.5", "--saturation", "0", "--gamma", "2.2"});
    ASSERT_TRUE(set.options);
    // The members are in the order brightness, contrast, gamma, saturation, unlike the command
    // line above. The four values differ, so two swapped fields would show.
    EXPECT_EQ(set.options->adjustments, (Adjustments{0.25f, 1.5f, 2.2f, 0}));
}
