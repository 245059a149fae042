// The indexed picture file (.mrv): its bytes, what it refuses, and its
// attributes saved as an attribute file.
#include <gtest/gtest.h>

#include "forms/Atr.h"
#include "forms/FormFunctions.h"
#include "forms/Mrv.h"
#include "model/Palette.h"
#include "support/PictureFilesFixture.h"

// The load goes into picture while both saves take source, so the test also needs source to give
// what was just loaded. The attribute file has one byte a cell, the index turned into its
// attribute.
TEST_F(PictureFilesTest, IndexedFileRoundTripsAndSavesAsAttributes) {
    writeBytes(dir.file("in.mrv"), indexRamp());
    ASSERT_FALSE(loadIndexedFile(picture, dir.file("in.mrv")));
    ASSERT_TRUE(saveIndexedFile(source, dir.file("out.mrv")));
    EXPECT_EQ(readBytes(dir.file("out.mrv")), indexRamp());
    ASSERT_TRUE(saveAttributeFile(source, dir.file("out.atr")));
    const Bytes attributes = readBytes(dir.file("out.atr"));
    ASSERT_EQ(attributes.size(), 768u);
    // The ramp starts again after 71: cell 71 holds index 71, cell 72 holds 0 and the last, 767,
    // holds 47.
    for (int k = 0; k < 768; ++k) EXPECT_EQ(attributes[k], palette::attributeOf(k % 72)) << k;
}

// 72 is the highest byte the loader takes; 73 is refused. The cell keeps 72 itself, and its
// attribute reads as 0.
TEST_F(PictureFilesTest, ByteSeventyTwoLoadsAsTheUnsetSlot) {
    Bytes bytes = indexRamp();
    bytes[100] = 72;
    writeBytes(dir.file("72.mrv"), bytes);
    ASSERT_FALSE(loadIndexedFile(picture, dir.file("72.mrv")));
    EXPECT_EQ(picture.cells[100], 72);
    EXPECT_EQ(picture.attributes()[100], 0);
}

TEST_F(PictureFilesTest, BytesWithoutAPaletteSlotAreRefused) {
    paintSomething();
    const Picture before = picture;
    for (std::uint8_t bad : {73, 200, 255}) {
        Bytes bytes = indexRamp();
        // The bad byte stands last, so a loader that stored cells while still checking them would
        // already have changed the 767 before it, and the comparisons below would show it.
        bytes[767] = bad;
        writeBytes(dir.file("bad.mrv"), bytes);
        const auto failure = loadIndexedFile(picture, dir.file("bad.mrv"));
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->title, "File format");
        EXPECT_EQ(failure->text, "not an indexed picture:\n" + dir.file("bad.mrv"));
        EXPECT_EQ(picture.cells, before.cells);
        EXPECT_EQ(picture.screen, before.screen);
    }
}

TEST_F(PictureFilesTest, AnythingButSevenHundredSixtyEightBytesIsTheWrongSize) {
    paintSomething();
    const Picture before = picture;
    writeBytes(dir.file("767"), Bytes(767, 1));
    writeBytes(dir.file("769"), Bytes(769, 1));
    writeBytes(dir.file("empty"), {});
    std::filesystem::create_directory(dir.file("folder.mrv"));
    // A folder and a missing file get the same answer as a wrong length, from both loaders.
    for (const char* name : {"767", "769", "empty", "folder.mrv", "missing.mrv"})
        for (auto load : {loadIndexedFile, loadAttributeFile}) {
            const auto failure = load(picture, dir.file(name));
            ASSERT_TRUE(failure) << name;
            EXPECT_EQ(failure->title, "File size") << name;
            EXPECT_EQ(failure->text, "Wrong size!") << name;
            EXPECT_EQ(picture.cells, before.cells);
            EXPECT_EQ(picture.screen, before.screen);
        }
}

TEST_F(PictureFilesTest, UnreadableFileSaysCannotRead) {
    writeBytes(dir.file("locked.mrv"), indexRamp());
    chmod(dir.path().c_str(), 0755);  // nobody may look in, not read the file
    chmod(dir.file("locked.mrv").c_str(), 0);
    // File modes do not stop root, so the load runs in a child that gives up its privileges. The
    // outcome comes back as the exit status: 0 as expected, 1 another result, 3 privileges not
    // dropped.
    const int status = inChildProcess([&] {
        if (!becomeUnprivileged()) return 3;
        const auto failure = loadIndexedFile(picture, dir.file("locked.mrv"));
        // Cell 1 would hold 1 had the ramp been loaded; cell 0 is 0 either way and would prove
        // nothing.
        const bool expected = failure && failure->title == "File open" &&
                              failure->text == "cannot read:\n" + dir.file("locked.mrv") && picture.cells[1] == 0;
        return expected ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
}

TEST_F(PictureFilesTest, UnicodeNamesWork) {
    writeBytes(dir.file("ŽX pic.mrv"), indexRamp());
    ASSERT_FALSE(loadIndexedFile(picture, dir.file("ŽX pic.mrv")));
    ASSERT_TRUE(saveAttributeFile(source, dir.file("ŽX ďalší.atr")));
    EXPECT_EQ(readBytes(dir.file("ŽX ďalší.atr")).size(), 768u);
}
