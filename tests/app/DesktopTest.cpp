// Pictures the desktop way, on a real X server (see window_system_test.sh):
// files dropped on the window, delivered as Qt's drag-and-drop events
// through the window's own QWindow, and pictures pasted from the X
// clipboard that xclip owns, as another program would.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <functional>
#include <memory>

#include "support/FakeFileUi.h"
#include "support/TempDir.h"
#include "app/Application.h"
#include "app/ImportDialog.h"
#include "app/MainWindow.h"
#include "app/StatusBarWidget.h"
#include "forms/Atr.h"
#include "forms/Mrv.h"
#include "forms/Png.h"
#include "forms/Scr.h"
#include "forms/Tap.h"
#include "imaging/ConvertPicture.h"

namespace {

// Hands data to xclip, which keeps the clipboard until another owner takes it.
bool putOnClipboard(const QByteArray& data, const QString& type) {
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"), type,
                                          QStringLiteral("-i")});
    if (!xclip.waitForStarted()) return false;
    xclip.write(data);
    xclip.closeWriteChannel();
    return xclip.waitForFinished() && xclip.exitCode() == 0;
}

// Enter, move and drop at the middle of the canvas, as the platform hands
// them to the window. True when the window took the drop.
bool dropOnWindow(QWidget& window, QMimeData& data) {
    QWindow* handle = window.windowHandle();
    const QPointF at(window.width() / 2.0, window.height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &enter);
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &drop);
    return drop.isAccepted();
}

}  // namespace

class DesktopTest : public QObject {
    Q_OBJECT

    FakeFileUi ui;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<TempDir> dir;
    int dialogsSeen = 0;

    // Answers the import dialog with OK whenever one runs.
    void okEveryImportDialog() {
        auto* timer = new QTimer(window.get());
        connect(timer, &QTimer::timeout, window.get(), [this] {
            if (auto* dialog = qobject_cast<ImportDialog*>(QApplication::activeModalWidget())) {
                ++dialogsSeen;
                dialog->buttons()->button(QDialogButtonBox::Ok)->click();
            }
        });
        timer->start(20);
    }
    std::string file(const std::string& name) { return dir->file(name); }
    QUrl url(const std::string& name) { return QUrl::fromLocalFile(QString::fromStdString(file(name))); }

    // Fixtures: a picture of every form, each with its own first cell.
    void writeFixtures() {
        Picture source;
        Renderer renderer(source);
        const auto save = [&](int first, auto writer, const char* name) {
            source.plotCell(0, 0, first);
            renderer.redrawView();
            QVERIFY(writer({source, renderer.renderImage()}, file(name)));
        };
        save(11, saveIndexedFile, "a.mrv");
        save(12, saveAttributeFile, "a.atr");
        save(13, saveScreenFile, "a.scr");
        save(14, saveTapeFile, "a.tap");
        save(15, savePngFile, "a.png");
    }
    int firstCell() const { return window->picture().cellAt(0, 0); }
    static bool clipboardHasFiles() {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && data->hasUrls();
    }

private slots:
    void initTestCase() {
        configureApplication();
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    }
    void init() {
        ui = FakeFileUi{};
        dir = std::make_unique<TempDir>();
        dialogsSeen = 0;
        window = std::make_unique<MainWindow>(&ui);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        writeFixtures();
        okEveryImportDialog();
    }
    void cleanup() {
        window.reset();
        dir.reset();
    }

    // Open's forms open as Open opens them (no undo of it), screens and
    // tapes import without a dialog (undoable), pictures through the dialog.
    void dropOpensEachForm() {
        struct Case {
            const char* name;
            int cell;
            bool dialog, undoable;
        } cases[] = {
            {"a.mrv", 11, false, false}, {"a.atr", 12, false, false}, {"a.scr", 13, false, true},
            {"a.tap", 14, false, true},  {"a.png", 15, true, true},
        };
        for (const Case& c : cases) {
            window->runCommand(CommandNew);
            QMimeData data;
            data.setUrls({url(c.name)});
            QVERIFY2(dropOnWindow(*window, data), c.name);
            const int dialogsBefore = dialogsSeen;
            QTRY_COMPARE_WITH_TIMEOUT(firstCell(), c.cell, 5000);
            QCOMPARE(dialogsSeen > dialogsBefore, c.dialog);
            QCOMPARE(window->picture().undoAvailable, c.undoable);
        }
        QVERIFY(ui.messages.empty());

        // A broken one says so as Open says it, and changes nothing.
        writeBytes(file("broken.mrv"), Bytes{1, 2, 3});
        QMimeData broken;
        broken.setUrls({url("broken.mrv")});
        QVERIFY(dropOnWindow(*window, broken));
        QTRY_COMPARE(ui.messages.size(), std::size_t{1});
        QCOMPARE(firstCell(), 15);
    }

    void severalFilesOpenTheFirstAndSaySo() {
        QMimeData data;
        data.setUrls({url("a.scr"), url("a.mrv"), url("a.tap")});
        QVERIFY(dropOnWindow(*window, data));
        QTRY_COMPARE(firstCell(), 13);
        QCOMPARE(window->statusBarWidget()->text(), QStringLiteral("2 more files were left"));
        data.setUrls({url("a.mrv"), url("a.atr")});
        QVERIFY(dropOnWindow(*window, data));
        QTRY_COMPARE(firstCell(), 11);
        QCOMPARE(window->statusBarWidget()->text(), QStringLiteral("1 more file was left"));
    }

    void textAndRemoteNamesAreRefusedWithoutAWord() {
        QMimeData text;
        text.setText(QString::fromStdString(file("a.scr")));
        QVERIFY(!dropOnWindow(*window, text));
        QMimeData remote;
        remote.setUrls({QUrl(QStringLiteral("https://example.org/a.scr"))});
        QVERIFY(!dropOnWindow(*window, remote));
        QTest::qWait(100);
        QCOMPARE(firstCell(), 0);
        QVERIFY(ui.messages.empty());
    }

    // Image data as a browser copies it, a copied file as a file manager
    // does (the first one, opened as a dropped file is); the item is greyed
    // for text.
    void pasteFromTheClipboard() {
        QAction* paste = window->menuAction(CommandPastePicture);
        QCOMPARE(paste->text(), QStringLiteral("Paste Picture\tCtrl+V"));

        QVERIFY(putOnClipboard("some words", QStringLiteral("text/plain")));
        QTRY_VERIFY(!paste->isEnabled());
        window->runCommand(CommandPastePicture);
        QTest::qWait(100);
        QCOMPARE(dialogsSeen, 0);
        QCOMPARE(firstCell(), 0);

        QImage picture;
        QVERIFY(picture.load(QString::fromStdString(file("a.png"))));
        QVERIFY(picture.save(QString::fromStdString(file("copied.bmp")), "BMP"));
        QFile png(QString::fromStdString(file("a.png"))), bmp(QString::fromStdString(file("copied.bmp")));
        QVERIFY(png.open(QIODevice::ReadOnly) && bmp.open(QIODevice::ReadOnly));
        struct Case {
            QByteArray data;
            const char* type;
            int cell;
            bool dialog, undoable;
        } cases[] = {
            {png.readAll(), "image/png", 15, true, true},
            {bmp.readAll(), "image/bmp", 15, true, true},
            {url("a.mrv").toEncoded() + "\r\n", "text/uri-list", 11, false, false},
            {url("a.atr").toEncoded() + "\r\n", "text/uri-list", 12, false, false},
            {url("a.scr").toEncoded() + "\r\n" + url("a.mrv").toEncoded() + "\r\n", "text/uri-list", 13, false, true},
            {url("a.tap").toEncoded() + "\r\n", "text/uri-list", 14, false, true},
            {url("a.png").toEncoded() + "\r\n", "text/uri-list", 15, true, true},
        };
        int changes = 0;
        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [&] { ++changes; });
        for (const Case& c : cases) {
            window->runCommand(CommandNew);
            window->runCommand(CommandUndo);  // so that only the paste can make undo available
            const int changesBefore = changes;
            QVERIFY(putOnClipboard(c.data, QString::fromLatin1(c.type)));
            QTRY_VERIFY(changes > changesBefore);
            QVERIFY2(paste->isEnabled(), c.type);
            const int dialogsBefore = dialogsSeen;
            QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(firstCell(), c.cell);
            QCOMPARE(dialogsSeen > dialogsBefore, c.dialog);
            QCOMPARE(window->picture().undoAvailable, c.undoable);
        }
        QVERIFY(ui.messages.empty());
    }
};

QTEST_MAIN(DesktopTest)
#include "DesktopTest.moc"
