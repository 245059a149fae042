/*
 * Plays the user's part in the save and open commands: each helper call queues one dialog answer
 * and runs one command on real files in a temporary folder. An empty name in an answer is a
 * cancelled dialog. The fake UI records what each dialog offered and the messages shown, while
 * `choices` carries the remembered name and patterns from one command to the next, so the order of
 * calls within a test matters.
 */
#include <gtest/gtest.h>

#include "support/FakeFileUi.h"
#include "support/Fakes.h"
#include "support/TempDir.h"
#include "commands/FileCommands.h"
#include "files/FileNames.h"
#include "forms/FormTable.h"

namespace {

class FileCommandsTest : public ::testing::Test {
protected:
    std::unique_ptr<Painting> owner = Painting::make();
    // Bound to *owner, so it has to stay declared after it: members are initialised in declaration
    // order.
    Painting& p = *owner;
    TempDir dir;
    FakeFileUi ui;
    FileChoices choices = initialFileChoices();

    void save(const std::string& name, int pattern) {
        ui.answers.push_back({name, pattern});
        saveCommand(choices, ui, p.picture, p.renderer);
    }
    void open(const std::string& name, int pattern) {
        ui.answers.push_back({name, pattern});
        openCommand(choices, ui, p.picture, p.renderer);
    }
};

}  // namespace

TEST_F(FileCommandsTest, FirstDialogsOfferTheWorkingDirectoryAndPatternZero) {
    open("", 0);
    save("", 0);
    ASSERT_EQ(ui.calls.size(), 2u);
    EXPECT_EQ(ui.calls[0].title, "Please choose file to load");
    EXPECT_EQ(ui.calls[0].defaultFile, workingDirectory());
    EXPECT_EQ(ui.calls[0].filters[0].description, "mrv indexed(*.mrv)");
    EXPECT_EQ(ui.calls[0].filters[1].description, "ZX attributes(*.atr)");
    EXPECT_EQ(ui.calls[1].title, "Please choose file to save");
    EXPECT_EQ(ui.calls[1].defaultFile.back(), '/');
    EXPECT_EQ(ui.calls[1].filters.size(), SaveFilter.size());
    EXPECT_EQ(ui.calls[1].filters[0].description, "mrv indexed (*.mrv)");
    EXPECT_EQ(ui.calls[1].filters[5].pattern, "*.tap");
    EXPECT_EQ(ui.calls[1].pattern, 0);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FileCommandsTest, CancelChangesNothing) {
    // Remembered values that differ from the cancelled answers below (1 against 0, 4 against 2),
    // so an overwrite would show.
    choices.lastOpenPattern = 1;
    choices.lastSavePattern = 4;
    choices.lastSaveName = "/somewhere/pic";
    p.picture.plotCell(1, 1, 5);
    const Picture before = p.picture;
    open("", 0);
    save("", 2);
    EXPECT_EQ(choices.lastOpenPattern, 1);
    EXPECT_EQ(choices.lastSavePattern, 4);
    EXPECT_EQ(choices.lastSaveName, "/somewhere/pic");
    EXPECT_EQ(p.picture.cells, before.cells);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(dir.names().empty());
}

TEST_F(FileCommandsTest, PatternChoosesTheFormAndTheExtension) {
    save(dir.file("pic"), 5);
    EXPECT_EQ(readBytes(dir.file("pic.tap")).size(), 944u);
    EXPECT_EQ(choices.lastSaveName, dir.file("pic"));
    EXPECT_EQ(choices.lastSavePattern, 5);
    // Another form's extension counts as part of the name: pattern 0 turns pic.scr into
    // pic.scr.mrv. The pattern's own extension is not added twice, whatever its case, as loud.TAP
    // shows.
    save(dir.file("pic.scr"), 0);
    EXPECT_EQ(readBytes(dir.file("pic.scr.mrv")).size(), 768u);
    save(dir.file("loud.TAP"), 5);
    EXPECT_EQ(readBytes(dir.file("loud.TAP")).size(), 944u);
    const std::pair<int, std::size_t> sizes[] = {{1, 768}, {2, 6912}, {3, 589878}};
    for (auto [pattern, size] : sizes) {
        save(dir.file("all"), pattern);
        EXPECT_EQ(readBytes(dir.file("all." + std::string(SaveFilter[pattern].extension))).size(), size);
    }
    // A PNG's length depends on its compression, so the test only asks for more than the 8-byte
    // signature.
    save(dir.file("all"), 4);
    EXPECT_GT(readBytes(dir.file("all.png")).size(), 8u);
    // The next dialog proposes the name as typed, with the last pattern.
    save("", 0);
    // The offer is 4, from the last completed save; the 0 belongs to the cancelled answer.
    EXPECT_EQ(ui.calls.back().defaultFile, dir.file("all"));
    EXPECT_EQ(ui.calls.back().pattern, 4);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FileCommandsTest, FailingSaveShowsFileErrorAndStillRemembers) {
    save(dir.file("missing/pic"), 2);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].first, "File error");
    EXPECT_EQ(ui.messages[0].second, "cannot write\n" + dir.file("missing/pic.scr"));
    // The name is kept as typed, without the .scr that the message shows.
    EXPECT_EQ(choices.lastSaveName, dir.file("missing/pic"));
    EXPECT_EQ(choices.lastSavePattern, 2);
}

TEST_F(FileCommandsTest, OpenReadsTheFormOfThePatternAndRedraws) {
    // Both forms take 768 bytes, so one file loads either way and the pattern decides the meaning,
    // not the .mrv extension.
    writeBytes(dir.file("a.mrv"), Bytes(768, 0x47));
    open(dir.file("a.mrv"), 1);  // as attributes: 0x47 is palette entry 6
    EXPECT_EQ(p.picture.cellAt(0, 0), 6);
    EXPECT_EQ(choices.lastOpenPattern, 1);
    EXPECT_EQ(p.renderer.renderImage().at(0, 0), pixelOf(127, 127, 127));
    open(dir.file("a.mrv"), 0);  // as indices: 0x47 is 71
    EXPECT_EQ(p.picture.cellAt(0, 0), 71);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FileCommandsTest, FailingOpenShowsItsMessageAndStillRemembersThePattern) {
    open(dir.file("nothing.mrv"), 1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].first, "File size");
    EXPECT_EQ(ui.messages[0].second, "Wrong size!");
    // Unlike a cancel, a failed load does update the pattern.
    EXPECT_EQ(choices.lastOpenPattern, 1);
}

TEST_F(FileCommandsTest, OpenKeepsThePendingUndo) {
    p.tools.selectTool(lineTool);
    p.tools.setLeftColor(4);
    p.leftClick(0, 0);
    p.leftClick(5, 0);
    writeBytes(dir.file("b.mrv"), Bytes(768, 9));
    open(dir.file("b.mrv"), 0);
    // Undo gives back the empty picture from before the line, neither the line in colour 4 nor the
    // loaded 9s: opening takes no snapshot of its own and leaves the older one valid.
    ASSERT_TRUE(p.picture.restoreUndo());
    for (auto c : p.picture.cells) ASSERT_EQ(c, 0);
}
