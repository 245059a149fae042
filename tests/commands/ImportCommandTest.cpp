// The import command without a window: file dialog, conversion choice,
// undo and the failures that leave the picture alone.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>

#include "support/FakeFileUi.h"
#include "support/Fakes.h"
#include "support/TempDir.h"
#include "commands/ImportCommand.h"
#include "forms/FormTable.h"
#include "forms/Scr.h"
#include "forms/Tap.h"
#include "model/Palette.h"

namespace {

// Answers with the options it is given, after changing them as a user would.
struct FakeConversionUi : ConversionUi {
    bool cancel = false;
    std::optional<imaging::MatchTerms> chosenMatch;
    std::vector<std::pair<int, int>> sizes;  // of the pictures it was shown
    std::vector<imaging::ImportOptions> offered;

    bool chooseConversion(const imaging::Srgb8Image& pixels, imaging::ImportOptions& options) override {
        sizes.emplace_back(pixels.width, pixels.height);
        offered.push_back(options);
        if (cancel) return false;
        if (chosenMatch) options.match = *chosenMatch;
        return true;
    }
};

class ImportCommandTest : public ::testing::Test {
protected:
    std::unique_ptr<Painting> owner = Painting::make();
    Painting& p = *owner;
    TempDir dir;
    FakeFileUi ui;
    FakeConversionUi conversion;
    FileChoices choices = initialFileChoices();
    ImportTarget target{p.picture, p.renderer, ui, conversion};

    void importChosen(const std::string& name, int pattern) {
        ui.answers.push_back({name, pattern});
        importCommand(choices, target);
    }
    void writeGrey(const std::string& name, int level) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(qRgb(level, level, level));
        ASSERT_TRUE(image.save(QString::fromUtf8(dir.file(name)), "PNG"));
    }
    int count(int index) const { return static_cast<int>(std::count(p.picture.cells.begin(), p.picture.cells.end(), index)); }
};

}  // namespace

TEST_F(ImportCommandTest, ImportsAPictureAsOneUndoableChange) {
    p.picture.plotCell(3, 3, 40);
    const Picture before = p.picture;
    writeGrey("grey.png", 188);
    const int shownBefore = p.display.shown;
    importChosen(dir.file("grey.png"), 0);
    EXPECT_EQ(count(6), 768);  // white on black bright, the screen match
    EXPECT_EQ(p.picture.attributes()[0], palette::attributeOf(6));
    EXPECT_TRUE(p.picture.undoAvailable);
    EXPECT_GT(p.display.shown, shownBefore);
    ASSERT_EQ(conversion.sizes.size(), 1u);
    EXPECT_EQ(conversion.sizes[0], std::make_pair(64, 48));
    ASSERT_TRUE(p.picture.restoreUndo());
    EXPECT_EQ(p.picture.cells, before.cells);
    EXPECT_TRUE(ui.messages.empty());
}

// The dialog opens in the last import's folder with its pattern, not Open's;
// the choices made in the conversion are offered again next time.
TEST_F(ImportCommandTest, RemembersItsOwnFolderPatternAndChoices) {
    writeGrey("grey.png", 188);
    Renderer renderer(p.picture);
    ASSERT_TRUE(saveScreenFile({p.picture, renderer.renderImage()}, dir.file("pic.scr")));
    conversion.chosenMatch = imaging::MatchDisplay;
    importChosen(dir.file("grey.png"), 0);
    EXPECT_EQ(count(10), 768);  // the display match chosen in the conversion
    importChosen(dir.file("pic.scr"), 1);
    importChosen("", 0);
    ASSERT_EQ(ui.calls.size(), 3u);
    EXPECT_EQ(ui.calls[0].title, "Please choose file to import");
    EXPECT_EQ(ui.calls[0].defaultFile, initialFileChoices().lastImportFolder);
    ASSERT_EQ(ui.calls[0].filters.size(), importFilter().size());
    EXPECT_EQ(ui.calls[0].filters[0].description, "Pictures(*.png *.jpg *.jpeg *.gif *.bmp *.webp *.tif *.tiff)");
    EXPECT_EQ(ui.calls[0].filters[1].pattern, "*.scr");
    EXPECT_EQ(ui.calls[0].filters[2].pattern, "*.tap");
    EXPECT_EQ(ui.calls[1].defaultFile, dir.file(""));
    EXPECT_EQ(ui.calls[1].pattern, 0);
    EXPECT_EQ(ui.calls[2].pattern, 1);
    EXPECT_EQ(choices.lastImportPattern, 1);  // a cancel keeps it
    EXPECT_EQ(choices.lastOpenPattern, 0);
    EXPECT_EQ(choices.importOptions.match, imaging::MatchDisplay);
    EXPECT_EQ(count(0), 768);  // the screen of the empty picture
}

TEST_F(ImportCommandTest, CancelAndFailureChangeNothing) {
    writeGrey("grey.png", 188);
    writeBytes(dir.file("short.scr"), Bytes(10, 0));
    writeBytes(dir.file("text.png"), Bytes{'x'});
    p.picture.plotCell(0, 0, 33);
    p.picture.takeUndoSnapshot();
    p.picture.plotCell(1, 0, 34);
    p.picture.undoAvailable = true;
    const Picture before = p.picture;
    conversion.cancel = true;
    importChosen(dir.file("grey.png"), 0);
    conversion.cancel = false;
    importChosen(dir.file("short.scr"), 1);
    importChosen(dir.file("text.png"), 0);
    importChosen(dir.file("missing.tap"), 2);
    EXPECT_EQ(p.picture.cells, before.cells);
    EXPECT_EQ(p.picture.undoCells, before.undoCells);
    EXPECT_TRUE(p.picture.undoAvailable);
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[0], std::make_pair(std::string("File size"), "not a 6912-byte screen:\n" + dir.file("short.scr")));
    EXPECT_EQ(ui.messages[1], std::make_pair(std::string("File format"), "not a picture:\n" + dir.file("text.png")));
    EXPECT_EQ(ui.messages[2], std::make_pair(std::string("File open"), "cannot read:\n" + dir.file("missing.tap")));
    EXPECT_EQ(conversion.offered.size(), 1u);
}

// The extension decides where it is known, the pattern otherwise.
TEST_F(ImportCommandTest, KnownExtensionsWinOverThePattern) {
    Picture source;
    for (int x = 0; x < zx::Columns; ++x) source.plotCell(x, 7, x + 30);
    Renderer renderer(source);
    ASSERT_TRUE(saveTapeFile({source, renderer.renderImage()}, dir.file("pic.tap")));
    std::filesystem::copy_file(dir.file("pic.tap"), dir.file("pic.tape"));
    writeGrey("grey.img", 188);
    importChosen(dir.file("pic.tap"), 0);  // "Pictures" chosen, a tape named
    EXPECT_EQ(p.picture.cells, source.cells);
    importChosen(dir.file("grey.img"), 0);
    EXPECT_EQ(count(6), 768);
    importChosen(dir.file("pic.tape"), 2);
    EXPECT_EQ(p.picture.cells, source.cells);
    importChosen(dir.file("pic.tape"), 1);  // read as a screen: wrong size
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].first, "File size");
    EXPECT_EQ(conversion.sizes.size(), 1u);
}

// A path given directly, as on the command line: the form by its extension.
TEST_F(ImportCommandTest, ImportPathGoesByExtension) {
    Picture source;
    for (int x = 0; x < zx::Columns; ++x) source.plotCell(x, 5, x + 20);
    Renderer renderer(source);
    ASSERT_TRUE(saveTapeFile({source, renderer.renderImage()}, dir.file("pic.TAP")));
    writeGrey("photo.data", 255);
    EXPECT_TRUE(importPath(choices, target, dir.file("pic.TAP")));
    EXPECT_EQ(p.picture.cells, source.cells);
    EXPECT_TRUE(importPath(choices, target, dir.file("photo.data")));  // unknown: tried as a picture
    EXPECT_EQ(count(11), 768);
    EXPECT_FALSE(importPath(choices, target, dir.file("nothing.scr")));
    ASSERT_TRUE(p.picture.restoreUndo());
    EXPECT_EQ(p.picture.cells, source.cells);
}

// The conversion choices are made on a reduced, upright copy; the cells
// imported are those of the whole file with the options chosen, exactly as
// an import without the dialog gives them.
TEST_F(ImportCommandTest, ChoicesOnAReducedCopyCellsFromTheWholeFile) {
    QImage image(2048, 1536, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb((x * 7) % 256, (y * 3) % 256, ((x ^ y) * 5) % 256));
    ASSERT_TRUE(image.save(QString::fromUtf8(dir.file("big.png"))));
    conversion.chosenMatch = imaging::MatchDisplay;
    importChosen(dir.file("big.png"), 0);
    ASSERT_EQ(conversion.sizes.size(), 1u);
    EXPECT_EQ(conversion.sizes[0], std::make_pair(256, 192));  // 8 x 8 source blocks a pixel
    imaging::ImportOptions chosen = choices.importOptions;
    EXPECT_EQ(chosen.match, imaging::MatchDisplay);
    Picture direct;
    ASSERT_EQ(importFile(direct, dir.file("big.png"), ImportPicture, chosen), std::nullopt);
    EXPECT_EQ(p.picture.cells, direct.cells);
}
