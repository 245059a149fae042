/*
 * Checks both directions of the option table's text conversion: a table of texts goes through
 * parseImportValue, and a set of options is written out by importValueText. Each call takes the
 * row of one field, and that row decides the range and the form accepted. Refused text gives an
 * empty optional, not a clamped or partly read number.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "imaging/ImportOptionTable.h"

// The option table's numbers as text and back, as the converter and the
// page read and write them; the WebAssembly build has its own charconv.
using namespace imaging;

TEST(ImportOptionText, ParsesPlainDecimalsInRangeOnly) {
    struct Case {
        ImportField field;
        std::string_view text;
        std::optional<double> value;
    };
    // The whole text must be a number, so spaces, a leading plus or an unfinished exponent refuse
    // it. Gamma takes 0.2 to 5, hence 5.01 and 0.1 fail; the pad takes whole numbers up to 71; the
    // fit is read by name, "pad" giving 1.
    const Case cases[] = {
        {ImportStrength, "0.5", 0.5}, {ImportStrength, ".5", 0.5},  {ImportStrength, "1.", 1.0},
        {ImportStrength, "5e-1", 0.5}, {ImportBrightness, "-0.25", -0.25}, {ImportGamma, "5", 5.0},
        {ImportGamma, "5.01", std::nullopt}, {ImportGamma, "0.1", std::nullopt}, {ImportStrength, "", std::nullopt},
        {ImportStrength, " 1", std::nullopt}, {ImportStrength, "+1", std::nullopt}, {ImportStrength, "1e", std::nullopt},
        {ImportStrength, "0x1", std::nullopt}, {ImportStrength, "inf", std::nullopt}, {ImportStrength, "nan", std::nullopt},
        {ImportStrength, "1 ", std::nullopt}, {ImportStrength, "-", std::nullopt}, {ImportPad, "71", 71.0},
        {ImportPad, "72", std::nullopt}, {ImportPad, "1.5", std::nullopt}, {ImportFit, "pad", 1.0},
    };
    for (const Case& c : cases) EXPECT_EQ(parseImportValue(importOptionRow(c.field), c.text), c.value) << c.text;
}

TEST(ImportOptionText, WritesTheShortestTextThatReadsBack) {
    ImportOptions options;
    options.strength = 0.5f;
    options.adjustments.gamma = 0.9f;
    options.adjustments.brightness = -1;
    options.padIndex = 12;
    EXPECT_EQ(importValueText(importOptionRow(ImportStrength), options), "0.5");
    EXPECT_EQ(importValueText(importOptionRow(ImportBrightness), options), "-1");
    EXPECT_EQ(importValueText(importOptionRow(ImportContrast), options), "1");
    EXPECT_EQ(importValueText(importOptionRow(ImportPad), options), "12");
    // A float field keeps the float's own digits, which read back exactly.
    const std::string gamma = importValueText(importOptionRow(ImportGamma), options);
    // 0.9f widened to double is not 0.9, and these are the shortest digits that give that double
    // back.
    EXPECT_EQ(gamma, "0.8999999761581421");
    EXPECT_EQ(importValueRange(importOptionRow(ImportGamma)), "a number 0.2..5");
    EXPECT_EQ(importValueRange(importOptionRow(ImportStrength)), "a number 0..1");
}
