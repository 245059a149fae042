// What reaches the X server: the titles of the window and of its dialogs,
// and where the window manager puts the framed window. Run by
// window_system_test.sh on a private Xvfb with openbox; xprop and xwininfo
// read the server's side.
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <memory>

#include "app/Application.h"
#include "app/CanvasWidget.h"
#include "app/Commands.h"
#include "app/MainWindow.h"

namespace {

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished()) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString windowId(const QWidget& widget) { return QStringLiteral("0x%1").arg(widget.winId(), 0, 16); }

// The text between the quotes of `NAME = "…"`, as the server holds it.
QString serverProperty(const QWidget& widget, const char* name) {
    const QString out = run(QStringLiteral("xprop"), {QStringLiteral("-id"), windowId(widget), QStringLiteral("-notype"),
                                                      QString::fromLatin1(name)});
    const qsizetype first = out.indexOf(QLatin1Char('"'));
    const qsizetype last = out.lastIndexOf(QLatin1Char('"'));
    return first >= 0 && last > first ? out.mid(first + 1, last - first - 1) : QString();
}

// The outer rectangle on the screen: the client window's place from xwininfo
// grown by the frame extents the window manager announces (left, right, top, bottom).
QRect framedRect(const QWidget& widget) {
    const QString extents =
        run(QStringLiteral("xprop"), {QStringLiteral("-id"), windowId(widget), QStringLiteral("-notype"),
                                      QStringLiteral("_NET_FRAME_EXTENTS")});
    const qsizetype equals = extents.indexOf(QLatin1Char('='));
    if (equals < 0) return {};
    const QStringList parts = extents.mid(equals + 1).split(QLatin1Char(','));
    if (parts.size() != 4) return {};
    const int left = parts[0].trimmed().toInt(), right = parts[1].trimmed().toInt();
    const int top = parts[2].trimmed().toInt(), bottom = parts[3].trimmed().toInt();
    int x = 0, y = 0, width = 0, height = 0;
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId(widget)});
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        const QString value = line.section(QLatin1Char(':'), 1).trimmed();
        if (line.contains(QLatin1String("Absolute upper-left X"))) x = value.toInt();
        if (line.contains(QLatin1String("Absolute upper-left Y"))) y = value.toInt();
        if (line.trimmed().startsWith(QLatin1String("Width"))) width = value.toInt();
        if (line.trimmed().startsWith(QLatin1String("Height"))) height = value.toInt();
    }
    return {x - left, y - top, width + left + right, height + top + bottom};
}

}  // namespace

class WindowSystemTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window;

    // Opens a modal box or dialog through the window's command, reads the
    // title the server has for it, and closes it.
    QString titleOfModal(const std::function<void()>& open) {
        QString title = QStringLiteral("(none appeared)");
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            if (QTest::qWaitForWindowExposed(modal)) title = serverProperty(*modal, "_NET_WM_NAME") + QLatin1Char('|') + serverProperty(*modal, "WM_NAME");
            modal->close();
        });
        open();
        return title;
    }

private slots:
    void initTestCase() {
        configureApplication();  // as main() does: this is what Qt adds to titles
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    }
    void init() {
        window = std::make_unique<MainWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() { window.reset(); }

    void titlesReachTheServerAsWritten() {
        const QString main = QStringLiteral("Murava painter 0.9a");
        QCOMPARE(serverProperty(*window, "_NET_WM_NAME") + QLatin1Char('|') + serverProperty(*window, "WM_NAME"), main + QLatin1Char('|') + main);
        const struct {
            const char* title;
            std::function<void()> open;
        } modals[] = {
            {"Fill", [&] {
                 window->chooseTool(fillTool);  // a fill with the colour the cell has
                 QTest::mouseClick(window->canvas(), Qt::LeftButton, {}, QPoint(8, 8));
             }},
            {"Please choose file to save", [&] { window->runCommand(CommandSave); }},
            {"Please choose file to load", [&] { window->runCommand(CommandOpen); }},
        };
        for (const auto& modal : modals) {
            const QString title = QString::fromLatin1(modal.title);
            QCOMPARE(titleOfModal(modal.open), title + QLatin1Char('|') + title);
        }
    }

    // Openbox frames the window; its outer rectangle is the one centred.
    void framedWindowIsCentredOnTheScreen() {
        QTRY_VERIFY(framedRect(*window).isValid() && framedRect(*window).size() != window->size());
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect outer = framedRect(*window);
        const QPoint centred(screen.x() + (screen.width() - outer.width()) / 2,
                             screen.y() + (screen.height() - outer.height()) / 2);
        QTRY_COMPARE(framedRect(*window).topLeft(), centred);
        QCOMPARE(window->frameGeometry(), QRect(centred, outer.size()));
    }
};

QTEST_MAIN(WindowSystemTest)
#include "WindowSystemTest.moc"
