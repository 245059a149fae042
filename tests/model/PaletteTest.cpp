/*
 * Pins the table of 72 ink and paper mixes in both directions, from index to attribute byte and
 * colour, and from byte back to index. Expected colours are worked out from attributeOf itself, so
 * they mean something only while the attribute tests hold. Slot 72, past the last entry, is what
 * lookups out of range fall back to.
 */
#include <gtest/gtest.h>

#include <set>

#include "model/Palette.h"
#include "model/ZxScreen.h"

using palette::Rgb;

TEST(Palette, SlotSeventyTwoIsBlackWithAttributeZero) {
    EXPECT_EQ(palette::displayColor(72), (Rgb{0, 0, 0}));
    EXPECT_EQ(palette::attributeOf(72), 0);
}

TEST(Palette, LookupsOutsideTheSlotsReadTheUnsetSlot) {
    for (int index : {-1, 73, 200, 255, 100000}) {
        EXPECT_EQ(palette::displayColor(index), (Rgb{0, 0, 0})) << index;
        EXPECT_EQ(palette::attributeOf(index), 0) << index;
    }
}

TEST(Palette, EntriesAreEveryInkAtLeastPaperPairOncePerBrightness) {
    std::set<int> attributes;
    for (int i = 0; i < palette::EntryCount; ++i) {
        const std::uint8_t a = palette::attributeOf(i);
        EXPECT_EQ(a & zx::FlashBit, 0) << i;
        EXPECT_GE(zx::inkOf(a), zx::paperOf(a)) << i;
        attributes.insert(a);
    }
    // Eight colours give 36 pairs with ink at or above paper, doubled by brightness: 72 distinct
    // bytes mean that no pair is missing.
    EXPECT_EQ(attributes.size(), 72u);
}

// Each display colour is the per-channel mean of ink and paper, rounded down.
TEST(Palette, DisplayColourIsTheMeanOfInkAndPaper) {
    for (int i = 0; i < palette::EntryCount; ++i) {
        const std::uint8_t a = palette::attributeOf(i);
        const int level = (a & zx::BrightBit) ? 255 : 192;
        // Bit 0 of a colour number is blue, bit 1 red, bit 2 green. For 0x56, bright ink 6 on
        // paper 2, green is lit in the ink alone: (255 + 0) / 2 = 127.
        auto channel = [&](int bit) {
            return ((zx::inkOf(a) >> bit & 1) * level + (zx::paperOf(a) >> bit & 1) * level) / 2;
        };
        const Rgb c = palette::displayColor(i);
        EXPECT_EQ(c.red, channel(1)) << i;
        EXPECT_EQ(c.green, channel(2)) << i;
        EXPECT_EQ(c.blue, channel(0)) << i;
    }
}

TEST(Palette, KnownEntries) {
    EXPECT_EQ(palette::displayColor(20), (Rgb{255, 127, 0}));
    EXPECT_EQ(palette::displayColor(0), palette::displayColor(1));
    EXPECT_EQ(palette::attributeOf(0), 0);
    EXPECT_EQ(palette::attributeOf(1), 64);
    EXPECT_EQ(palette::attributeOf(11), 127);
    EXPECT_EQ(palette::attributeOf(71), 0x53);
}

TEST(Palette, IndexOfAttribute) {
    EXPECT_EQ(palette::indexOfAttribute(64), 1);
    EXPECT_EQ(palette::indexOfAttribute(0), 0);
    EXPECT_EQ(palette::indexOfAttribute(0x53), 71);
    EXPECT_FALSE(palette::indexOfAttribute(0x80));  // flash on black
    EXPECT_FALSE(palette::indexOfAttribute(0x08));  // ink 0 on paper 1
    EXPECT_FALSE(palette::indexOfAttribute(0xC7));
}

// The lookup table gives, for every byte, the first entry with that attribute.
TEST(Palette, IndexOfAttributeIsTheFirstEntryWithItForEveryByte) {
    for (int a = 0; a < 256; ++a) {
        std::optional<int> first;
        // Counting down lets the lowest match write last; a byte that no entry has leaves this
        // empty, and the lookup must be empty too.
        for (int i = palette::EntryCount - 1; i >= 0; --i)
            if (palette::attributeOf(i) == a) first = i;
        EXPECT_EQ(palette::indexOfAttribute(static_cast<std::uint8_t>(a)), first) << a;
    }
}
