// murava FILE: the command line and the window opening the file it names.
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include "support/FakeFileUi.h"
#include "support/TempDir.h"
#include "app/Commands.h"
#include "app/ImportDialog.h"
#include "app/MainWindow.h"
#include "app/PainterCommandLine.h"
#include "forms/FormFunctions.h"
#include "forms/FormTable.h"
#include "forms/Scr.h"
#include "forms/Tap.h"
#include "model/Palette.h"
#include "view/RgbImage.h"

namespace {

// 768 cells are 32 columns by 24 rows. The 6144 bitmap bytes come first in a ZX screen (256 x 192
// pixels, 8 to a byte), so the attribute of cell i is at 6144 + i and the whole screen is 6144 +
// 768 = 6912 bytes.
constexpr int CellCount = 768;
constexpr int AttrStart = 6144;

// Gives 0, 7, 14 and so on, wrapping at 72: cell 10 gets 70, cell 11 gets 77 - 72 = 5. As 7 and 72
// share no factor, each index from 0 to 71 turns up, and neighbouring cells differ, so a shifted
// or partial load shows.
Bytes indexedBytes() {
    Bytes bytes(CellCount);
    for (int i = 0; i < CellCount; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i * 7) % 72);
    return bytes;
}

// Flash set: no palette entry has it, so loaded as attributes the cells keep
// their indices while the attribute area takes the bytes.
const Bytes FlashAttributes(CellCount, 0xC7);

// Looks at the cells and the attribute area only; the 6144 bitmap bytes before it are not
// compared.
bool pictureIsEmpty(const Picture& picture) {
    for (int i = 0; i < CellCount; ++i)
        if (picture.cells[static_cast<std::size_t>(i)] != 0 || picture.screen[static_cast<std::size_t>(AttrStart + i)] != 0)
            return false;
    return true;
}

}  // namespace

// Qt Test calls init() and cleanup() around every test function and every data row, so each row
// has its own window. The folder is shared by all of them, so a file written by one row is still
// there for the next.
class PainterCommandLineTest : public QObject {
    Q_OBJECT

    TempDir dir;
    // Must stay declared before the window, which is given its address: members are destroyed in
    // reverse order, so the window goes first.
    FakeFileUi ui;
    std::unique_ptr<MainWindow> window;

    QString path(const char* name) const { return QString::fromStdString(dir.file(name)); }

private slots:
    void initTestCase() {
        namePainter();
    }
    void init() {
        // Clears the recorded messages and calls in place. The tests that expect exactly one
        // message, or none, count on this.
        ui = FakeFileUi{};
        window = std::make_unique<MainWindow>(&ui);
        window->show();
    }
    void cleanup() { window.reset(); }

    void commandLineNamesAtMostOneFile_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("start");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("status");
        QTest::newRow("nothing") << QStringList{} << true << QString() << 0;
        QTest::newRow("one file") << QStringList{"pic.MRV"} << true << "pic.MRV" << 0;
        // After "--" a leading dash no longer makes an option, so "-x.atr" is taken as the file.
        QTest::newRow("after --") << QStringList{"--", "-x.atr"} << true << "-x.atr" << 0;
        QTest::newRow("two files") << QStringList{"a.mrv", "b.mrv"} << false << QString() << 2;
        QTest::newRow("unknown option") << QStringList{"--grid"} << false << QString() << 2;
        // Not starting is not always a failure: help and version end with status 0, a wrong
        // command line with 2.
        QTest::newRow("help") << QStringList{"--help"} << false << QString() << 0;
        QTest::newRow("version") << QStringList{"-v"} << false << QString() << 0;
    }
    void commandLineNamesAtMostOneFile() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, start);
        QFETCH(QString, file);
        QFETCH(int, status);
        // The parser expects the program's name as the first element, as in argv, so it is put
        // before the row's arguments.
        const PainterCommand command = parsePainterCommandLine(QStringList{"murava"} + arguments);
        QCOMPARE(command.start, start);
        QCOMPARE(command.file, file);
        QCOMPARE(command.exitStatus, status);
        // There is text to print exactly when the program is not to start.
        QCOMPARE(command.text.isEmpty(), start);
    }

    void versionAndHelpTexts() {
        QCOMPARE(parsePainterCommandLine({"murava", "--version"}).text, QStringLiteral("murava 0.9a\n"));
        const QString help = parsePainterCommandLine({"murava", "--help"}).text;
        QVERIFY(help.contains(QStringLiteral("[file]")));
        QVERIFY(help.contains(QStringLiteral("--version")));
        QVERIFY(parsePainterCommandLine({"murava", "a", "b"}).text.contains(QStringLiteral("at most one file")));
    }

    // The file argument's help names every extension of every form that
    // opens or imports, and no other; in the sentence of what it does.
    void helpListsEveryFormThatOpensOrImports() {
        // simplified() turns line breaks and runs of spaces into single spaces, so the phrases
        // below match wherever the help text is wrapped.
        const QString help = parsePainterCommandLine({"murava", "--help"}).text.simplified();
        for (const FileForm& form : FileForms) {
            // The uses are bits: a form counts when either of the two is set.
            const bool taken = form.uses & (FormOpens | FormImports);
            // One form holds its extensions in a single string separated by spaces. The length is
            // passed along, so no terminating null is relied on.
            for (const QString& extension : QString::fromUtf8(form.extensions.data(), qsizetype(form.extensions.size())).split(u' ')) {
                // The \b keeps a short extension from matching inside a longer one: ".tif" is not
                // found in ".tiff", because another letter follows.
                const QRegularExpression named(QStringLiteral("\\.%1\\b").arg(extension));
                QVERIFY2(help.contains(named) == taken, qPrintable(extension));
            }
        }
        QVERIFY(help.contains(QStringLiteral(".mrv or .atr opens as Open opens it")));
        QVERIFY(help.contains(QStringLiteral(".bmp .webp .tif .tiff) is imported through the import dialog")));
        QVERIFY(help.contains(QStringLiteral("ZX tape (.tap) or ZX TZX tape (.tzx)")));
        QVERIFY(help.contains(QStringLiteral("ZX snapshot (.szx) is imported at once")));
    }

    void qtOptionsAreSingleDashWords() {
        QVERIFY(mayHoldQtOptions({"murava", "-platform", "offscreen"}));
        QVERIFY(mayHoldQtOptions({"murava", "pic.mrv", "-style", "fusion"}));
        // Neither two dashes, nor a single letter after the dash, nor a dash alone counts as a Qt
        // option.
        QVERIFY(!mayHoldQtOptions({"murava", "--bogus", "-v", "-"}));
        // Words after "--" are file names, even those that look like Qt options.
        QVERIFY(!mayHoldQtOptions({"murava", "--", "-platform"}));
        QVERIFY(!mayHoldQtOptions({"-platform"}));  // the program's own name
    }

    // The extension picks the form in any letter case; the view is redrawn.
    void opensByExtension_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("indexed");
        QTest::newRow("mrv") << "pic.mrv" << true;
        QTest::newRow("MRV") << "PIC.MRV" << true;
        // Only what follows the last dot counts; in the same way "mrv.aTr" below is an attribute
        // file in spite of its name.
        QTest::newRow("Mrv") << "a.b.Mrv" << true;
        QTest::newRow("atr") << "pic.atr" << false;
        QTest::newRow("ATR") << "PIC.ATR" << false;
        QTest::newRow("aTr") << "mrv.aTr" << false;
    }
    void opensByExtension() {
        QFETCH(QString, name);
        QFETCH(bool, indexed);
        const std::string file = dir.file(name.toStdString());
        // A .mrv file holds one palette index per cell, an .atr file one attribute byte per cell;
        // both are 768 bytes long, so the size alone can't tell them apart.
        const Bytes bytes = indexed ? indexedBytes() : FlashAttributes;
        writeBytes(file, bytes);
        window->openFile(QString::fromStdString(file));
        QVERIFY(ui.messages.empty());
        const Picture& picture = window->picture();
        for (int i = 0; i < CellCount; ++i) {
            const auto at = static_cast<std::size_t>(i);
            QCOMPARE(int(picture.cells[at]), indexed ? int(bytes[at]) : 0);
            // Loading indices also fills the attribute area, each byte derived from its index.
            // Loading attributes stores the bytes as they are and leaves the cells at 0.
            QCOMPARE(int(picture.screen[AttrStart + at]), indexed ? int(palette::attributeOf(bytes[at])) : 0xC7);
        }
        // Cell (1, 0) as the indexed view draws it after the load.
        const int cell1 = indexed ? bytes[1] : 0;
        // Cells are drawn 16 pixels wide, so (24, 8) is the middle of the second cell in the top
        // row, which holds index 7 in the indexed rows.
        QCOMPARE(window->renderer().canvasImage().at(16 + 8, 8), pixelOf(palette::displayColor(cell1)));
        QVERIFY(ui.calls.empty());  // no dialog
    }

    void refusesAndLeavesTheEmptyPicture_data() {
        QTest::addColumn<QString>("name");
        // A positive size is a count of bytes, all of value 3. The negative ones are marks: -1
        // writes no file, -200 writes a file of the right length with every byte 200.
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("short mrv") << "short.mrv" << 767 << "File size" << "Wrong size!";
        QTest::newRow("long ATR") << "long.ATR" << 769 << "File size" << "Wrong size!";
        QTest::newRow("missing") << "missing.mrv" << -1 << "File size" << "Wrong size!";
        QTest::newRow("index 200") << "bad.mrv" << -200 << "File format" << "not an indexed picture:\n%1";
        QTest::newRow("png") << "pic.png" << 768 << "File format" << "not a picture:\n%1";
        QTest::newRow("short scr") << "pic.scr" << 6911 << "File size" << "not a 6912-byte screen:\n%1";
        // A tape block starts with its length in two bytes, low byte first. Two bytes of 3
        // announce 3 + 3 * 256 = 771 bytes, but only 766 follow.
        QTest::newRow("no picture on TAP") << "pic.TAP" << 768 << "File format" << "truncated tape:\n%1";
        QTest::newRow("no extension") << "mrv" << 768 << "File format" << "not a picture:\n%1";
        // The dot belongs to the folder, so the file itself has no extension and is tried as a
        // picture.
        QTest::newRow("dot in folder") << "x.mrv/pic" << 768 << "File format" << "not a picture:\n%1";
    }
    void refusesAndLeavesTheEmptyPicture() {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(QString, title);
        QFETCH(QString, text);
        const std::string file = dir.file(name.toStdString());
        // Needed for "x.mrv/pic", whose folder does not exist yet; for the other rows it changes
        // nothing.
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        if (size > 0) writeBytes(file, Bytes(static_cast<std::size_t>(size), 3));
        if (size == -200) writeBytes(file, Bytes(CellCount, 200));
        window->openFile(QString::fromStdString(file));
        QCOMPARE(ui.messages.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(ui.messages[0].first), title);
        // replace() leaves a text without %1 as it is, where arg() would warn about the missing
        // place marker. It works on a copy because it changes the string in place.
        QCOMPARE(QString::fromStdString(ui.messages[0].second), QString(text).replace(QStringLiteral("%1"), QString::fromStdString(file)));
        QVERIFY(pictureIsEmpty(window->picture()));
    }

    // Screens and tapes are imported by their extension, in any letter case:
    // one change that Undo takes back, no dialog.
    void importsScreensAndTapes_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("scr") << "pic.scr";
        QTest::newRow("SCR") << "PIC.SCR";
        QTest::newRow("Tap") << "pic.Tap";
    }
    void importsScreensAndTapes() {
        QFETCH(QString, name);
        const std::string file = dir.file(name.toStdString());
        const Bytes cells = indexedBytes();
        auto source = std::make_unique<Picture>();
        for (int i = 0; i < CellCount; ++i) {
            const auto at = static_cast<std::size_t>(i);
            source->cells[at] = cells[at];
            // Cells and attributes are set to agree, so the indices can be compared one for one
            // after the round trip through the file.
            source->attributes()[at] = palette::attributeOf(cells[at]);
        }
        const auto render = std::make_unique<RgbImage>(Pixel{});
        const SaveSource from{*source, *render};
        // The row's extension picks the writer here, and openFile() must pick the matching reader
        // from the same name, whatever its case.
        QVERIFY(name.endsWith(QStringLiteral("scr"), Qt::CaseInsensitive) ? saveScreenFile(from, file) : saveTapeFile(from, file));
        window->openFile(QString::fromStdString(file));
        QVERIFY(ui.messages.empty());
        QVERIFY(ui.calls.empty());
        for (int i = 0; i < CellCount; ++i) QCOMPARE(int(window->picture().cells[static_cast<std::size_t>(i)]), int(cells[static_cast<std::size_t>(i)]));
        QCOMPARE(window->renderer().canvasImage().at(16 + 8, 8), pixelOf(palette::displayColor(cells[1])));
        // A single Undo must bring back the empty picture; an import recorded as several changes
        // would leave some of it behind.
        window->runCommand(CommandUndo);
        QVERIFY(pictureIsEmpty(window->picture()));
    }

    // Any other name is read as a picture, through the import dialog.
    void importsAPictureThroughTheDialog() {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(qRgb(255, 0, 0));
        const QString file = path("red.PNG");
        QVERIFY(image.save(file, "PNG"));
        bool dialogSeen = false;
        // Has to be queued before openFile(), which does not return while the modal dialog is
        // open. The dialog's own event loop then runs the timer and accepts it. If no import
        // dialog is active, the flag stays false and the check below fails.
        QTimer::singleShot(0, this, [&dialogSeen] {
            auto* dialog = qobject_cast<ImportDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            dialogSeen = true;
            dialog->accept();
        });
        window->openFile(file);
        QVERIFY(dialogSeen);
        QVERIFY(ui.messages.empty());
        const auto& cells = window->picture().cells;
        // An evenly coloured image must give the same index in every cell, whichever index that
        // is.
        QVERIFY(std::all_of(cells.begin(), cells.end(), [&](std::uint8_t i) { return i == cells[0]; }));
        // The mask drops flash and bright, so either shade of red passes; 0x12 is paper 2 * 8 plus
        // ink 2.
        QCOMPARE(palette::attributeOf(cells[0]) & 0x3F, 0x12);  // red ink on red paper
    }

    // With Qt's own message box: modal, over the window that was started.
    void failureShowsTheMessageBoxOverTheWindow() {
        // Made without the fake, unlike the window from init(), so the failure opens a real
        // message box.
        MainWindow real;
        real.show();
        QVERIFY(QTest::qWaitForWindowExposed(&real));
        writeBytes(dir.file("short.mrv"), Bytes(10, 0));
        QString title;
        QWidget* over = nullptr;
        bool windowShown = false;
        // Runs inside the box's event loop while openFile() is still waiting. What is to be
        // checked is copied out before accept(), since the box may be gone afterwards. A failing
        // QVERIFY here leaves only the lambda; the title then stays empty and the comparison below
        // fails too.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            title = box->windowTitle();
            over = box->parentWidget();
            windowShown = real.isVisible();
            box->accept();
        });
        real.openFile(path("short.mrv"));
        QCOMPARE(title, QStringLiteral("File size"));
        QCOMPARE(over, static_cast<QWidget*>(&real));
        QVERIFY(windowShown);
        QVERIFY(pictureIsEmpty(real.picture()));
    }

    // The program itself answers these without any window system.
    void programAnswersWithoutADisplay_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::newRow("version") << QStringList{"--version"} << 0 << "murava 0.9a\n";
        // A wrong command line leaves standard output empty; its text goes to standard error.
        QTest::newRow("two files") << QStringList{"a.mrv", "b.atr"} << 2 << QString();
        QTest::newRow("unknown") << QStringList{"--bogus", "a.mrv"} << 2 << QString();
    }
    void programAnswersWithoutADisplay() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // A platform set for the test run, such as offscreen, would be inherited and let the
        // program start without a display, so it is removed too. The rest of the environment is
        // kept.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(MURAVA_PAINTER), arguments);
        // Also false when the program could not be started, or is still running after ten seconds.
        QVERIFY(program.waitForFinished(10000));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), status);
        QCOMPARE(QString::fromLocal8Bit(program.readAllStandardOutput()), out);
        // Standard error has text exactly when the status is not 0.
        QCOMPARE(program.readAllStandardError().isEmpty(), status == 0);
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include has to follow the
// class, because Q_OBJECT is used in a source file and not in a header.
QTEST_MAIN(PainterCommandLineTest)
#include "PainterCommandLineTest.moc"
