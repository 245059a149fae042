#pragma once

// Files that hold a screen, imported by their form and set against the cells
// the same screen gives as a .scr; refused ones leave the picture as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "forms/FormFunctions.h"
#include "forms/ImportFile.h"
#include "model/Palette.h"
#include "model/Picture.h"
#include "support/ConvertFixture.h"

inline constexpr std::size_t Screen = 6912;

// A screen of a random bitmap and the attributes of every palette mix,
// seeded so that two screens differ.
inline Bytes knownScreen(unsigned seed) {
    std::mt19937 random(seed);
    Bytes screen(Screen);
    for (std::size_t k = 0; k < 6144; ++k) screen[k] = static_cast<std::uint8_t>(random());
    for (std::size_t k = 0; k < 768; ++k) screen[6144 + k] = palette::attributeOf(static_cast<int>((k + seed) % 72));
    return screen;
}

class SnapshotImportTest : public ConvertFixture {
protected:
    // The cells a .scr of the screen imports to.
    std::unique_ptr<Picture> screenCells(const Bytes& screen) {
        writeBytes(dir.file("expected.scr"), screen);
        auto picture = std::make_unique<Picture>();
        EXPECT_FALSE(importFile(*picture, dir.file("expected.scr"), ImportScreen, {}));
        return picture;
    }

    void expectCells(const std::string& name, const Bytes& screen) {
        const auto expected = screenCells(screen);
        auto picture = std::make_unique<Picture>();
        const std::optional<ImportForm> form = importFormOfExtension(name.substr(name.rfind('.') + 1));
        ASSERT_TRUE(form) << name;
        const auto failure = importFile(*picture, dir.file(name), *form, {});
        ASSERT_FALSE(failure) << name << ": " << failure->text;
        EXPECT_TRUE(std::equal(picture->cells.begin(), picture->cells.end(), expected->cells.begin())) << name;
        EXPECT_TRUE(std::equal(picture->attributes(), picture->attributes() + 768, expected->attributes())) << name;
    }

    void expectRefused(const std::string& name, const std::string& text) {
        auto picture = std::make_unique<Picture>();
        for (int k = 0; k < 768; ++k) picture->plotCell(k % 32, k / 32, k % 72);
        const Picture before = *picture;
        const auto failure = importFile(*picture, dir.file(name), *importFormOfExtension(name.substr(name.rfind('.') + 1)), {});
        ASSERT_TRUE(failure) << name;
        EXPECT_EQ(failure->title, "File format") << name;
        EXPECT_EQ(failure->text, text + "\n" + dir.file(name));
        EXPECT_TRUE(std::equal(picture->cells.begin(), picture->cells.end(), before.cells.begin())) << name;
        // The converter: one line, the name in it.
        EXPECT_EQ(convert({dir.file(name), dir.file("out.atr")}), 1) << name;
        EXPECT_EQ(err.str(), "murava-convert: File format: " + text + " " + dir.file(name) + "\n");
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.atr")));
    }

    bool snapconv(const std::string& from, const std::string& to, const char* flags = "") {
        return std::system(("snapconv " + std::string(flags) + " " + dir.file(from) + " " + dir.file(to) + " > /dev/null 2>&1").c_str()) == 0;
    }
};
