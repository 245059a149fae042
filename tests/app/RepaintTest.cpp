// What Qt repaints after each change, and what then is on the screen: the
// canvas repaints only the cells the renderer changed, the status bar only
// the field whose content changed, and the screen shows the full picture
// all the same. Runs on the offscreen platform and on a real X server.
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <qdrawutil.h>

#include <memory>

#include "support/WindowMouse.h"
#include "app/CanvasWidget.h"
#include "app/Commands.h"
#include "app/GlyphLine.h"
#include "app/MainWindow.h"
#include "app/StatusBarWidget.h"
#include "app/SwatchWidget.h"

namespace {

// Every region a widget was asked to paint since the last take().
class PaintLog : public QObject {
public:
    explicit PaintLog(QWidget* widget) { widget->installEventFilter(this); }
    QRegion take() { return std::exchange(painted_, QRegion()); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted_ += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

private:
    QRegion painted_;
};

QRegion cells(std::initializer_list<QPoint> list) {
    QRegion region;
    for (QPoint c : list) region += QRect(16 * c.x(), 16 * c.y(), 16, 16);
    return region;
}

// Until Qt has painted and flushed whatever it was asked to.
void settle() {
    QCoreApplication::processEvents();
    QTest::qWait(5);
}

}  // namespace

class RepaintTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window;
    std::unique_ptr<WindowMouse> mouse;
    std::unique_ptr<PaintLog> canvasLog, statusLog;

    CanvasWidget* canvas() const { return window->canvas(); }
    QPointF centre(int x, int y) const { return {16.0 * x + 8, 16.0 * y + 8}; }

    // The canvas as the screen has it, against the renderer's canvas image.
    bool screenShowsTheCanvas() const {
        const QPoint at = canvas()->mapTo(window.get(), QPoint(0, 0));
        const QImage shown = window->screen()->grabWindow(window->winId(), at.x(), at.y(), 512, 384)
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        const RgbImage& image = window->renderer().canvasImage();
        const QImage expected(reinterpret_cast<const uchar*>(image.pixels.data()), 512, 384, 512 * 4,
                              QImage::Format_RGB32);
        return shown == expected;
    }

private slots:
    void init() {
        window = std::make_unique<MainWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        mouse = std::make_unique<WindowMouse>(window.get());
        canvasLog = std::make_unique<PaintLog>(canvas());
        statusLog = std::make_unique<PaintLog>(window->statusBarWidget());
        window->chooseTool(pickColorTool);
        mouse->click(window->swatch(20), QPointF(8, 8));  // the left colour, not the picture's black
        mouse->move(canvas(), centre(2, 2));  // the enter, which draws nothing
        mouse->move(canvas(), centre(2, 2) + QPointF(1, 1));
        settle();
        canvasLog->take();
        statusLog->take();
    }
    void cleanup() {
        canvasLog.reset();
        statusLog.reset();
        mouse.reset();
        window.reset();
    }

    void canvasRepaintsOnlyTheCellsThatChanged() {
        const struct {
            const char* what;
            std::function<void()> event;
            QRegion painted;
        } steps[] = {
            {"hover to a new cell", [&] { mouse->move(canvas(), centre(5, 3)); }, cells({{2, 2}, {5, 3}})},
            {"a pixel within it", [&] { mouse->move(canvas(), centre(5, 3) + QPointF(1, 0)); }, {}},
            {"the anchor: its press moves the frame", [&] {
                 window->chooseTool(lineTool);
                 mouse->click(canvas(), centre(1, 1));
             }, cells({{5, 3}, {1, 1}})},
            {"rubber band to (4, 1)", [&] { mouse->move(canvas(), centre(4, 1)); },
             cells({{1, 1}, {2, 1}, {3, 1}, {4, 1}})},
            {"rubber band to (1, 4)", [&] { mouse->move(canvas(), centre(1, 4)); },
             cells({{2, 1}, {3, 1}, {4, 1}, {1, 2}, {1, 3}, {1, 4}})},
            {"rubber band within the cell", [&] { mouse->move(canvas(), centre(1, 4) + QPointF(-3, 2)); }, {}},
        };
        for (const auto& step : steps) {
            step.event();
            settle();
            QCOMPARE(canvasLog->take(), step.painted);
            QVERIFY2(screenShowsTheCanvas(), step.what);
        }
    }

    // Every kind of event through the window, the screen compared after each.
    void screenShowsTheFullPictureAfterEveryEvent() {
        unsigned seed = 7;
        auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
        const Tool* const tools[] = {&penTool, &lineTool, &circleTool, &fillTool, &pickColorTool};
        QPointF at = centre(10, 10);
        for (int i = 0; i < 150; ++i) {
            const unsigned what = next() % 20;
            if (what < 8) {
                at += QPointF(int(next() % 41) - 20, int(next() % 41) - 20);
                at = QPointF(std::clamp(at.x(), -30.0, 540.0), std::clamp(at.y(), -30.0, 400.0));
                mouse->move(canvas(), at);
            } else if (what < 12) {
                mouse->click(canvas(), at, next() % 3 ? Qt::LeftButton : Qt::RightButton);
            } else if (what < 14) {
                window->chooseTool(*tools[next() % 5]);
            } else if (what < 16) {
                mouse->click(window->swatch(int(next() % 72)), QPointF(8, 8));
            } else {
                const int commands[] = {CommandUndo, CommandGrid, CommandViewZx, CommandViewIndexed};
                window->runCommand(commands[next() % 4]);
            }
            settle();
            QVERIFY2(screenShowsTheCanvas(), qPrintable(QStringLiteral("after event %1").arg(i)));
        }
    }

    void statusBarRepaintsOnlyTheFieldThatChanged() {
        StatusBarWidget* status = window->statusBarWidget();
        mouse->move(canvas(), centre(7, 2));
        settle();
        QCOMPARE(statusLog->take(), QRegion(status->fieldRect(2)));
        mouse->move(canvas(), centre(7, 2) + QPointF(2, 2));  // the same text
        settle();
        QCOMPARE(statusLog->take(), QRegion());
        mouse->move(window->swatch(30), QPointF(8, 8));  // leaving the canvas sets the text of where it left
        settle();
        statusLog->take();
        mouse->click(window->swatch(30), QPointF(8, 8));
        settle();
        QCOMPARE(statusLog->take(), QRegion(status->fieldRect(0)));
    }

    // The bar as it was always painted: every field, the text with drawText.
    void statusBarLooksAsDrawnWithDrawText() {
        StatusBarWidget* status = window->statusBarWidget();
        QVERIFY(GlyphLine(status->font(), "0123456789:()-").drawsFromGlyphs());  // not drawText itself
        const char* texts[] = {"0:0(0)", "31:23(71)", "-1:0", "32:24", "-6250:-6250", "19:8(72)", "10:11(45)", ""};
        for (const char* text : texts) {
            status->setText(text);
            const QImage shown = status->grab().toImage();
            QImage expected(shown.size(), shown.format());
            expected.setDevicePixelRatio(shown.devicePixelRatio());
            QPainter painter(&expected);
            painter.fillRect(status->rect(), status->palette().window());
            for (int field = 0; field < 3; ++field)
                qDrawShadePanel(&painter, status->fieldRect(field), status->palette(), field == 2, 1);
            const QRect inside = status->fieldRect(2).adjusted(1, 1, -1, -1);
            painter.setClipRect(inside);
            painter.setFont(status->font());
            painter.setPen(status->palette().windowText().color());
            painter.drawText(inside.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(text));
            painter.end();
            // Fields 0 and 1 hold the colour images; only the text field is compared.
            const QRect field = status->fieldRect(2);
            const qreal ratio = shown.devicePixelRatio();
            const QRect device(field.topLeft() * ratio, field.size() * ratio);
            QCOMPARE(shown.copy(device), expected.copy(device));
        }
    }
};

QTEST_MAIN(RepaintTest)
#include "RepaintTest.moc"
