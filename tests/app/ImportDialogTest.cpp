// File > Import in the real window on the offscreen platform: the file
// dialog answered by a fake, the import dialog driven while it runs modally.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <set>
#include <sstream>

#include "support/ClipMaker.h"
#include "support/FakeFileUi.h"
#include "support/PhotoFixtures.h"
#include "support/TempDir.h"
#include "app/CanvasWidget.h"
#include "app/ImportDialog.h"
#include "app/MainWindow.h"
#include "app/PadPalette.h"
#include "app/SwatchWidget.h"
#include "convert/Convert.h"
#include "forms/FormTable.h"
#include "forms/Scr.h"
#include "forms/Tap.h"
#include "imaging/ColorSpaces.h"
#include "model/Palette.h"
#include "pipeline/PictureCells.h"

// A test queues the file to choose in ui.answers, hands onImportDialog what to do in the dialog,
// and then runs CommandImport, which does not return until the dialog is closed. A failed check
// inside such a body leaves that body alone, before its button press, so results are often carried
// out in locals and compared after the command.
class ImportDialogTest : public QObject {
    Q_OBJECT

    FakeFileUi ui;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<TempDir> dir;
    // Tells a body that ran from one that was dropped because no import dialog came up.
    bool dialogSeen = false;

    std::string writePicture(const std::string& name, const QImage& image) {
        const std::string path = dir->file(name);
        // QVERIFY returns without a value and cannot stand in a function that returns a string, so
        // a failed write ends the program instead.
        if (!image.save(QString::fromStdString(path), "PNG")) qFatal("cannot write %s", path.c_str());
        return path;
    }
    // A flat grey of the same 4:3 shape as the 256 by 192 screen, so cropping to fill has nothing
    // to cut. Each call overwrites grey.png.
    std::string greyPicture(int level) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(qRgb(level, level, level));
        return writePicture("grey.png", image);
    }
    // Runs body on the import dialog as soon as it is shown modally.
    void onImportDialog(std::function<void(ImportDialog&)> body) {
        dialogSeen = false;
        // The timer fires in the next event loop to run, which is the modal dialog's own, so this
        // must be called before the command that opens it. The lambda keeps a copy of body because
        // this function has returned by then; what body captures by reference stays alive while
        // the command blocks.
        QTimer::singleShot(0, this, [this, body] {
            auto* dialog = qobject_cast<ImportDialog*>(QApplication::activeModalWidget());
            // There is no second try: without a modal import dialog at this moment body is dropped
            // and dialogSeen stays false.
            if (!dialog) return;
            dialogSeen = true;
            body(*dialog);
        });
    }
    // The mask drops the alpha byte, as rgbOf does, so that the two compare equal by colour alone.
    static QRgb previewPixel(QLabel* label, int x, int y) { return label->pixmap().toImage().pixel(x, y) & 0xFFFFFF; }
    static QRgb rgbOf(int index) {
        const palette::Rgb c = palette::displayColor(index);
        return qRgb(c.red, c.green, c.blue) & 0xFFFFFF;
    }
    static void press(ImportDialog& dialog, QDialogButtonBox::StandardButton which) {
        QTest::mouseClick(dialog.buttons()->button(which), Qt::LeftButton);
    }
    // A picture has 32 by 24 cells, so a count of 768 means that every cell holds index.
    int count(int index) const {
        const auto& cells = window->picture().cells;
        return static_cast<int>(std::count(cells.begin(), cells.end(), index));
    }

private slots:
    void init() {
        ui = FakeFileUi{};
        dir = std::make_unique<TempDir>();
        window = std::make_unique<MainWindow>(&ui);
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup() {
        // The window goes first, while the files it was given still exist.
        window.reset();
        dir.reset();
    }

    // The dialog's controls set as a user would, against murava-convert's
    // options with the same values: the same cells, for every setting.
    void dialogAndConverterGiveTheSameCells() {
        const PhotoFixture photo(320, 240, imaging::PixelRgb, 7);
        // QImage uses the fixture's bytes without copying them, so photo must outlive image. The
        // line length is given because the rows are packed at three bytes a pixel, here 960.
        const QImage image(photo.bytes.data(), photo.width, photo.height, photo.width * 3, QImage::Format_RGB888);
        const std::string path = writePicture("photo.png", image);
        struct Setting {
            double brightness, contrast, saturation, gamma;
            // An index into both the dialog's dither box and DitherChoices, so the two must keep
            // the same order.
            int dither;
        } settings[] = {
            {0, 1, 1, 1, 0}, {0.25, 1, 1, 1, 0}, {-0.3, 1.5, 1, 1, 0}, {0, 0.6, 2, 1, 1},
            {0, 1, 0, 2.2, 0}, {0.1, 1.2, 1.4, 0.7, 1}, {-1, 1, 1, 1, 0}, {0, 4, 4, 5, 1},
            {0, 1, 1, 1, 2}, {0.1, 1.2, 1.4, 0.7, 2},
        };
        for (const Setting& s : settings) {
            const std::vector<std::pair<imaging::ImportField, double>> numbers = {
                {imaging::ImportBrightness, s.brightness}, {imaging::ImportContrast, s.contrast},
                {imaging::ImportSaturation, s.saturation}, {imaging::ImportGamma, s.gamma}};
            ui.answers.push_back({path, 0});
            onImportDialog([&](ImportDialog& dialog) {
                // Every control is set on each pass, since the window offers the choices of the
                // last import again. The numbers must be ones the boxes hold exactly: a value
                // rounded or clamped there would differ from the one the converter gets.
                for (const auto& [field, value] : numbers) dialog.numberBox(field)->setValue(value);
                dialog.ditherBox()->setCurrentIndex(s.dither);
                QVERIFY(!dialog.ditherBox()->itemData(s.dither, Qt::ToolTipRole).toString().isEmpty());
                press(dialog, QDialogButtonBox::Ok);
            });
            window->runCommand(CommandImport);
            QVERIFY(dialogSeen);

            // The option names come from the same fields that chose the number boxes, so a value
            // cannot reach the wrong option. to_string writes six decimals, enough for these
            // numbers: 0.25 becomes 0.250000.
            std::vector<std::string> args;
            for (const auto& [field, value] : numbers)
                args.insert(args.end(), {"--" + std::string(imaging::importOptionRow(field).name), std::to_string(value)});
            args.insert(args.end(), {"--dither", std::string(imaging::DitherChoices[s.dither].name), path, dir->file("photo.mrv")});
            std::ostringstream out, err;
            QCOMPARE(convertMain(args, out, err), 0);
            const Bytes cells = readBytes(dir->file("photo.mrv"));
            // The file is compared whole: it must hold one byte for each cell and nothing else.
            QCOMPARE(Bytes(window->picture().cells.begin(), window->picture().cells.end()), cells);
        }
    }

    // The pad colour from the palette: a click or the arrow keys pick it,
    // the tooltip names it; the picture itself shows beside the previews.
    void padPaletteAndPicture() {
        // Half as wide as it is high: fitted to the preview's 192 rows it is 96 wide, which leaves
        // bars of 80 pixels, or ten cells, on either side. Pixel (4, 100) is therefore in the left
        // bar, in cell (0, 12).
        QImage tall(48, 96, QImage::Format_RGB32);
        tall.fill(Qt::white);
        ui.answers.push_back({writePicture("tall.png", tall), 0});
        QRgb bar = 0, source = 0;
        QString tip;
        onImportDialog([&](ImportDialog& dialog) {
            dialog.fitBox()->setCurrentIndex(imaging::FitPad);
            PadPalette* pad = dialog.padPalette();
            QTest::mouseClick(pad, Qt::LeftButton, {}, pad->swatchRect(53).center());
            QCOMPARE(pad->index(), 53);
            // Key presses are meant for the widget with the focus, which the click alone need not
            // have given it.
            pad->setFocus();
            QTest::keyClick(pad, Qt::Key_Right);  // to 54
            QTest::keyClick(pad, Qt::Key_Down);   // no row below: stays
            QCOMPARE(pad->index(), 54);
            bar = previewPixel(dialog.indexedPreview(), 4, 100);
            tip = PadPalette::swatchTip(54);
            const QImage shown = dialog.sourcePreview()->pixmap().toImage();
            source = shown.pixel(shown.width() / 2, shown.height() / 2) & 0xFFFFFF;
            // The source is shown at its own height, not stretched to the 192 rows of the
            // previews.
            QCOMPARE(shown.height(), 96);
            press(dialog, QDialogButtonBox::Ok);
        });
        window->runCommand(CommandImport);
        QCOMPARE(bar, rgbOf(54));
        QCOMPARE(tip, QStringLiteral("54: ink 1, paper 1, bright 0"));
        QCOMPARE(source, 0xFFFFFFu);
        QCOMPARE(window->picture().cellAt(0, 12), 54);
    }

    // A large photograph: the previews work from a reduced copy, OK
    // converts every pixel of it.
    void okConvertsTheWholePicture() {
        const PhotoFixture photo(2600, 1950, imaging::PixelRgb, 9);
        const QImage image(photo.bytes.data(), photo.width, photo.height, photo.width * 3, QImage::Format_RGB888);
        const std::string path = writePicture("large.png", image);
        int factor = 0;
        imaging::CellIndices preview{};
        onImportDialog([&](ImportDialog& dialog) {
            factor = dialog.reduced().factor;
            preview = dialog.previewCells();
            dialog.ditherBox()->setCurrentIndex(imaging::DitherDiffuse);
            press(dialog, QDialogButtonBox::Ok);
        });
        ui.answers.push_back({path, 0});
        window->runCommand(CommandImport);
        // 2600 by 1950 divided by 10 is 260 by 195, which still covers the 256 by 192 preview;
        // divided by 11 it would be 236 wide and fall short.
        QCOMPARE(factor, 10);
        // Everything but the dither is left at its default, so this also requires a new window's
        // dialog to start from the defaults of ImportOptions.
        imaging::ImportOptions options;
        options.dither = imaging::DitherDiffuse;
        // The expected cells come from the fixture's own bytes. The dialog read them from a PNG,
        // which loses nothing, so the two must agree exactly.
        const imaging::Srgb8Image pixels{photo.bytes.data(), photo.width, photo.height, photo.width * 3, imaging::PixelRgb};
        QCOMPARE(window->picture().cells, decode::convertPicture(pixels, options));
    }

    void menuItemAfterOpenWithItsShortcut() {
        QAction* item = window->menuAction(CommandImport);
        QVERIFY(item);
        // A menu merely displays what follows the tab; Qt makes no shortcut of it, so the key
        // press below is a check of its own.
        QCOMPARE(item->text(), QStringLiteral("Import...\tCtrl+I"));
        QTest::keyClick(window.get(), Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(ui.calls.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(ui.calls[0].title), QStringLiteral("Please choose file to import"));
        QCOMPARE(ui.calls[0].filters.size(), importFilter().size());
        item->trigger();
        QCOMPARE(ui.calls.size(), std::size_t{2});
        window->runCommand(CommandCount);  // names no command: ignored
        QCOMPARE(ui.calls.size(), std::size_t{2});
    }

    // Grey 188 is half the light of white: on a Spectrum white ink on black
    // paper, bright; in display colours the light grey 192.
    void previewFollowsTheChoicesAndOkImports() {
        ui.answers.push_back({greyPicture(188), 0});
        // They start at 1 because black, 0, is an expected result: a body that did not run cannot
        // pass for it.
        QRgb zxPaper = 1, zxInk = 1, flatBefore = 1, flatAfter = 1;
        QString fitShown;
        onImportDialog([&](ImportDialog& dialog) {
            fitShown = dialog.fitBox()->currentText();
            QCOMPARE(dialog.matchBox()->currentIndex(), int(imaging::MatchScreen));
            QCOMPARE(dialog.ditherBox()->currentIndex(), int(imaging::DitherNone));
            QCOMPARE(dialog.zxPreview()->pixmap().size(), QSize(256, 192));
            QCOMPARE(dialog.indexedPreview()->pixmap().size(), QSize(256, 192));
            QVERIFY(dialog.zxPreview()->geometry().right() < dialog.indexedPreview()->geometry().left());
            zxPaper = previewPixel(dialog.zxPreview(), 0, 0);  // the checkerboard: paper first on even rows
            zxInk = previewPixel(dialog.zxPreview(), 1, 0);
            flatBefore = previewPixel(dialog.indexedPreview(), 100, 100);
            dialog.matchBox()->setCurrentIndex(imaging::MatchDisplay);
            // Read straight after the change, with no return to the event loop, so the dialog has
            // to renew its previews within the change itself.
            flatAfter = previewPixel(dialog.indexedPreview(), 100, 100);
            press(dialog, QDialogButtonBox::Ok);
        });
        window->runCommand(CommandImport);
        QVERIFY(dialogSeen);
        QCOMPARE(fitShown, QStringLiteral("Crop to fill"));
        QCOMPARE(zxPaper, 0u);
        QCOMPARE(zxInk, 0xFFFFFFu);
        QCOMPARE(flatBefore, rgbOf(6));
        QCOMPARE(flatAfter, rgbOf(10));
        // The cells follow the choice in force at OK: index 10 throughout, none left of the 6
        // shown before the switch.
        QCOMPARE(count(10), 768);
        QVERIFY(window->picture().undoAvailable);
        // The canvas has to be redrawn by the import as well, not just the cells replaced.
        QCOMPARE(window->renderer().canvasImage().at(200, 200), pixelOf(palette::displayColor(10)));
        QVERIFY(ui.messages.empty());

        // The next import offers the choices made.
        ui.answers.push_back({greyPicture(188), 0});
        // -1 is no entry of the box. MatchDisplay differs from the MatchScreen of a new window, so
        // finding it offered shows that the choice was kept.
        int matchOffered = -1;
        onImportDialog([&](ImportDialog& dialog) {
            matchOffered = dialog.matchBox()->currentIndex();
            press(dialog, QDialogButtonBox::Cancel);
        });
        window->runCommand(CommandImport);
        QCOMPARE(matchOffered, int(imaging::MatchDisplay));

        window->activateWindow();  // back from the modal dialog
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
        // One undo goes back past the accepted import to the empty picture, which also shows that
        // the cancelled one left no undo step of its own.
        QCOMPARE(count(0), 768);
        QVERIFY(!window->picture().undoAvailable);
    }

    void cancelChangesNothing() {
        window->chooseTool(fillTool);
        QTest::mouseClick(window->swatch(40), Qt::LeftButton);
        QTest::mouseClick(window->canvas(), Qt::LeftButton, {}, QPoint(8, 8));  // fill: undo available
        // A full copy, undo cells included: an import that saved its undo state before the dialog
        // was answered would leave the cells alone and still be caught below.
        const Picture before = window->picture();
        ui.answers.push_back({greyPicture(255), 0});
        onImportDialog([&](ImportDialog& dialog) {
            // Changing a choice makes the dialog work before it is cancelled, so the test covers
            // more than closing it untouched.
            dialog.fitBox()->setCurrentIndex(imaging::FitPad);
            press(dialog, QDialogButtonBox::Cancel);
        });
        window->runCommand(CommandImport);
        QVERIFY(dialogSeen);
        QCOMPARE(window->picture().cells, before.cells);
        QCOMPARE(window->picture().undoCells, before.undoCells);
        QVERIFY(window->picture().undoAvailable);
    }

    // A tall picture padded with blue on blue; a mid red dithered into two mixes.
    void padAndDitherChoicesShowInThePreview() {
        QImage tall(48, 96, QImage::Format_RGB32);
        tall.fill(Qt::white);
        ui.answers.push_back({writePicture("tall.png", tall), 0});
        QRgb bar = 0, middle = 0;
        onImportDialog([&](ImportDialog& dialog) {
            dialog.fitBox()->setCurrentIndex(imaging::FitPad);
            dialog.padPalette()->setIndex(54);
            bar = previewPixel(dialog.indexedPreview(), 4, 100);
            // x 128 is in column 16, the middle of the picture, well clear of the bars.
            middle = previewPixel(dialog.indexedPreview(), 128, 100);
            press(dialog, QDialogButtonBox::Ok);
        });
        window->runCommand(CommandImport);
        QCOMPARE(bar, rgbOf(54));
        QCOMPARE(middle, rgbOf(11));
        QCOMPARE(window->picture().cellAt(0, 12), 54);
        QCOMPARE(window->picture().cellAt(16, 12), 11);

        // Half-way in light between red on red and bright red on red.
        const float level = (imaging::linearFromSrgb8(192) + 1.0f) / 2;
        // 64 by 48 has the preview's shape, so no bars add a colour of their own even if the pad
        // fit chosen above is offered again.
        QImage red(64, 48, QImage::Format_RGB32);
        red.fill(qRgb(imaging::srgb8FromLinear(level), 0, 0));
        ui.answers.push_back({writePicture("red.png", red), 0});
        std::set<QRgb> plainColours, ditheredColours;
        onImportDialog([&](ImportDialog& dialog) {
            QVERIFY(!dialog.strengthBox()->isEnabled());
            // A step of 8 takes one pixel from each of the 32 cells in the top row; the set keeps
            // the distinct colours.
            for (int x = 0; x < 256; x += 8) plainColours.insert(previewPixel(dialog.indexedPreview(), x, 4));
            dialog.ditherBox()->setCurrentIndex(imaging::DitherDiffuse);
            QVERIFY(dialog.strengthBox()->isEnabled());
            for (int x = 0; x < 256; x += 8) ditheredColours.insert(previewPixel(dialog.indexedPreview(), x, 4));
            press(dialog, QDialogButtonBox::Ok);
        });
        window->runCommand(CommandImport);
        QCOMPARE(plainColours.size(), std::size_t{1});
        QCOMPARE(ditheredColours, (std::set<QRgb>{rgbOf(14), rgbOf(15)}));
        // Both mixes must have a real share of the 768 cells. The bound is loose because diffusion
        // need not split them evenly.
        QVERIFY(count(14) > 100 && count(15) > 100);
    }

    // Screens and tapes need no dialog; a failure names the file and keeps the picture.
    void screensTapesAndFailures() {
        Picture source;
        // Column x gets index x + 1, so a cell that is shifted or swapped on the way through the
        // tape shows up.
        for (int x = 0; x < zx::Columns; ++x) source.plotCell(x, 0, x + 1);
        Renderer renderer(source);
        QVERIFY(saveTapeFile({source, renderer.renderImage()}, dir->file("pic.tap")));
        ui.answers.push_back({dir->file("pic.tap"), 2});
        // No body is waiting here: if a dialog did open, nothing would answer it and the command
        // would not return.
        window->runCommand(CommandImport);
        QCOMPARE(window->picture().cells, source.cells);
        QVERIFY(window->picture().undoAvailable);

        // Begins as a PNG does and then breaks off, so the file is there but cannot be decoded.
        writeBytes(dir->file("broken.png"), Bytes{0x89, 'P', 'N', 'G', 1, 2, 3});
        ui.answers.push_back({dir->file("broken.png"), 0});
        // Not expected to run. Should a dialog open after all, this closes it, and the test fails
        // on dialogSeen instead of hanging.
        onImportDialog([](ImportDialog& dialog) { dialog.reject(); });
        window->runCommand(CommandImport);
        QVERIFY(!dialogSeen);
        QCOMPARE(ui.messages.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(ui.messages[0].first), QStringLiteral("File format"));
        QVERIFY(QString::fromStdString(ui.messages[0].second).endsWith(QString::fromStdString(dir->file("broken.png"))));
        QCOMPARE(window->picture().cells, source.cells);

        // The window's own entry point, as a file named on the command line.
        QVERIFY(saveScreenFile({Picture{}, renderer.renderImage()}, dir->file("empty.scr")));
        QVERIFY(window->importFile(dir->file("empty.scr")));
        // The empty screen has replaced the tape's row of indices, so the import did take place.
        QCOMPARE(count(0), 768);
        QVERIFY(!window->importFile(dir->file("missing.scr")));
        // The second message is for the missing file; importing empty.scr added none.
        QCOMPARE(ui.messages.size(), std::size_t{2});
    }

    // An animated GIF imports its first frame; the dialog says how many there
    // are and what makes a tape of them. A still picture's dialog does not.
    void movingPictureSaysItsFrames() {
        std::vector<clips::GifRecord> records;
        // Three frames of one flat colour each, so the picture imported shows which frame it came
        // from.
        for (std::uint8_t index : {1, 2, 3}) records.push_back(clips::solidRecord(0, 0, 32, 24, index));
        QVERIFY(clips::writeGif(dir->file("three.gif"), 32, 24, records));
        QString line;
        bool shown = false;
        // Both kinds go through the same window, the still one second, so a line left over from
        // the GIF would be noticed.
        for (const std::string& name : {dir->file("three.gif"), greyPicture(100)}) {
            ui.answers.push_back({name, 0});
            onImportDialog([&](ImportDialog& dialog) {
                line = dialog.framesLine()->text();
                // isVisibleTo asks whether the line would show with the dialog, whatever the state
                // of the dialog itself.
                shown = dialog.framesLine()->isVisibleTo(&dialog);
                press(dialog, QDialogButtonBox::Ok);
            });
            window->runCommand(CommandImport);
            QVERIFY(dialogSeen);
            if (name.ends_with(".gif")) {
                QVERIFY(shown);
                QVERIFY2(line.contains(QStringLiteral("has 3 frames")) && line.contains(QStringLiteral("murava-convert")),
                         qPrintable(line));
                // The first frame, white: white ink on white paper in every cell.
                const std::uint8_t* attributes = window->picture().attributes();
                // The mask keeps ink in bits 0 to 2 and paper in bits 3 to 5 and ignores bright
                // and flash: 0x3F and 0x7F both pass, while 0x47, white on black, leaves 0x07 and
                // fails.
                QVERIFY(std::all_of(attributes, attributes + 768, [](std::uint8_t a) { return (a & 0x3F) == 0x3F; }));
            } else {
                QVERIFY(!shown);
            }
        }
    }
};

// Supplies main with a QApplication and runs the private slots in order, with init and cleanup
// around each test.
QTEST_MAIN(ImportDialogTest)
#include "ImportDialogTest.moc"
