// The whole path of a mouse move over the canvas as the platform delivers
// it: the window system's event into Qt, Qt's routing, the tool controller,
// the redraw, and Qt painting and flushing what was asked for, all in one
// processEvents(). The yardstick is QPainter drawing one 512 x 384 image
// into another, what a full repaint of the canvas costs at least.
#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWindow>

#include "CountingAllocator.h"
#include "RatioReporter.h"
#include "app/CanvasWidget.h"
#include "app/MainWindow.h"
#include "app/SwatchWidget.h"

namespace {

MainWindow* window = nullptr;

void BM_QPainterDrawImage(benchmark::State& state) {
    QImage from(RgbImage::Width, RgbImage::Height, QImage::Format_RGB32), to(from.size(), QImage::Format_RGB32);
    from.fill(Qt::white);
    to.fill(Qt::black);
    for (auto _ : state) {
        QPainter painter(&to);
        painter.drawImage(0, 0, from);
        painter.end();
        benchmark::DoNotOptimize(to.constBits());
    }
}
BENCHMARK(BM_QPainterDrawImage);

// The canvas pixels Qt repaints, summed over the paint events it gets.
class PaintedArea : public QObject {
public:
    long long pixels = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region()) pixels += 1LL * r.width() * r.height();
        return false;
    }
};

// Mouse events enter Qt where the platform plugin's would (see WindowMouse
// in the tests); the canvas takes them from the window.
class Pointer {
public:
    void send(QPointF canvasAt, Qt::MouseButtons held, Qt::MouseButton button, QEvent::Type type,
              const QWidget* in = window->canvas()) {
        const QPointF local = in->mapTo(window, canvasAt);
        QWindow* handle = window->windowHandle();
        QTest::lastMouseTimestamp += 1000;  // never a double click
        qt_handleMouseEvent(handle, local, handle->mapToGlobal(local), held, button, type, Qt::NoModifier,
                            QTest::lastMouseTimestamp);
    }
    void click(QPointF at, const QWidget* in = window->canvas()) {
        send(at, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, in);
        send(at, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, in);
        QApplication::processEvents();
    }
    void clickSwatch(int index) { click(QPointF(8, 8), window->swatch(index)); }
};

// A path of mouse positions in canvas pixels, one per step.
using Path = QPointF (*)(int step);

QPointF pixelSteps(int step) { return {100.0 + step % 2, 100.0}; }            // 1 pixel, always in cell (6, 6)
QPointF cellSteps(int step) { return {8.0 + 16 * (step % 32), 8.0 + 16 * ((step / 32) % 24)}; }  // every cell in turn
QPointF aroundTheCentre(int step) {  // a ring of cells around the anchor, a cell a step
    const int k = step % 48, side = k / 12, t = k % 12;
    const int dx[] = {t - 6, 6, 6 - t, -6}, dy[] = {-6, t - 6, 6, 6 - t};
    return {256.0 + 16 * dx[side] + 8, 192.0 + 16 * dy[side] + 8};
}

// allocs_handling: from the window system's event to the redraw and the
// update request; allocs_painting: Qt's paint and flush of what was asked
// for; painted_pixels: the canvas area repainted per move.
void BM_CanvasMove(benchmark::State& state, const Tool* tool, Path path, Qt::MouseButtons held) {
    Pointer pointer;
    pointer.clickSwatch(20);  // a colour that shows on the black picture
    window->chooseTool(*tool);
    if (tool == &lineTool || tool == &circleTool) pointer.click(QPointF(256 + 8, 192 + 8));  // the anchor
    PaintedArea painted;
    window->canvas()->installEventFilter(&painted);
    if (held) pointer.send(path(0), held, Qt::LeftButton, QEvent::MouseButtonPress);
    QApplication::processEvents();
    painted.pixels = 0;
    long handling = 0, painting = 0;
    int step = 0, color = 20;
    for (auto _ : state) {
        ++step;
        if (held && step % 768 == 0) {  // a new colour for each pass of the pen
            state.PauseTiming();
            pointer.send(path(step), Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
            pointer.clickSwatch(color = color == 20 ? 40 : 20);
            pointer.send(path(step), held, Qt::LeftButton, QEvent::MouseButtonPress);
            QApplication::processEvents();
            state.ResumeTiming();
        }
        const long a = allocationCount();
        pointer.send(path(step), held, Qt::NoButton, QEvent::MouseMove);
        const long b = allocationCount();
        QApplication::processEvents();
        handling += b - a;
        painting += allocationCount() - b;
    }
    if (held) pointer.send(path(step), Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
    window->canvas()->removeEventFilter(&painted);
    state.counters["allocs_handling"] = benchmark::Counter(double(handling), benchmark::Counter::kAvgIterations);
    state.counters["allocs_painting"] = benchmark::Counter(double(painting), benchmark::Counter::kAvgIterations);
    state.counters["painted_pixels"] = benchmark::Counter(double(painted.pixels), benchmark::Counter::kAvgIterations);
    window->chooseTool(penTool);  // forgets the anchor
    QApplication::processEvents();
}
BENCHMARK_CAPTURE(BM_CanvasMove, HoverWithinCell, &pickColorTool, pixelSteps, Qt::NoButton);
BENCHMARK_CAPTURE(BM_CanvasMove, HoverToNewCell, &pickColorTool, cellSteps, Qt::NoButton);
BENCHMARK_CAPTURE(BM_CanvasMove, PenDrag, &penTool, cellSteps, Qt::LeftButton);
BENCHMARK_CAPTURE(BM_CanvasMove, LineRubberBand, &lineTool, aroundTheCentre, Qt::NoButton);
BENCHMARK_CAPTURE(BM_CanvasMove, CircleRubberBand, &circleTool, aroundTheCentre, Qt::NoButton);

void BM_CanvasMoveZx(benchmark::State& state) {
    window->runCommand(CommandViewZx);
    BM_CanvasMove(state, &pickColorTool, cellSteps, Qt::NoButton);
    window->runCommand(CommandViewIndexed);
}
BENCHMARK(BM_CanvasMoveZx);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    MainWindow main;
    main.show();
    if (!QTest::qWaitForWindowExposed(&main)) return 1;
    window = &main;
    return runWithRatios(argc, argv, "BM_QPainterDrawImage");
}
