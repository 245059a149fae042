// The whole path of a mouse move over the canvas on the offscreen platform:
// Qt event, tool controller, redraw, canvas repainted.
#include <QApplication>
#include <QMouseEvent>

#include "CopyImage.h"
#include "CountingAllocator.h"
#include "RatioReporter.h"
#include "app/CanvasWidget.h"
#include "app/MainWindow.h"

BENCHMARK(BM_CopyImage);

namespace {

MainWindow* window = nullptr;

QMouseEvent moveEvent(QWidget* canvas, int step, Qt::MouseButtons buttons) {
    const QPointF at(8 + (step * 37) % 496, 8 + (step * 23) % 368);
    return QMouseEvent(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
}

// allocs_handling: delivering the event through the controller and the
// redraw. Our code allocates nothing there (the core's allocation test shows
// it); what remains is Qt's: the copy of the event's point that
// QApplication::notify makes, and the dirty region and update request of
// QWidget::update. allocs_painting: Qt's painting of the canvas.
void BM_CanvasMouseMove(benchmark::State& state, int tool, Qt::MouseButtons buttons) {
    window->runCommand(tool);
    QWidget* canvas = window->canvas();
    if (tool == CommandLine) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(250, 190), canvas->mapToGlobal(QPointF(250, 190)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(250, 190), canvas->mapToGlobal(QPointF(250, 190)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &press);
        QApplication::sendEvent(canvas, &release);
    }
    long handling = 0, painting = 0;
    int step = 0;
    for (auto _ : state) {
        QMouseEvent event = moveEvent(canvas, ++step, buttons);  // Qt allocates its event points
        const long a = allocationCount();
        QApplication::sendEvent(canvas, &event);
        const long b = allocationCount();
        canvas->repaint();
        handling += b - a;
        painting += allocationCount() - b;
    }
    state.counters["allocs_handling"] = benchmark::Counter(double(handling), benchmark::Counter::kAvgIterations);
    state.counters["allocs_painting"] = benchmark::Counter(double(painting), benchmark::Counter::kAvgIterations);
    window->runCommand(CommandPen);
}
BENCHMARK_CAPTURE(BM_CanvasMouseMove, Pick, CommandPickColor, Qt::NoButton);
BENCHMARK_CAPTURE(BM_CanvasMouseMove, PenDrag, CommandPen, Qt::LeftButton);
BENCHMARK_CAPTURE(BM_CanvasMouseMove, LineRubberBand, CommandLine, Qt::NoButton);

void BM_CanvasMouseMoveZx(benchmark::State& state) {
    window->runCommand(CommandViewZx);
    BM_CanvasMouseMove(state, CommandPickColor, Qt::NoButton);
    window->runCommand(CommandViewIndexed);
}
BENCHMARK(BM_CanvasMouseMoveZx);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    MainWindow main;
    main.show();
    QApplication::processEvents();
    window = &main;
    return runWithRatios(argc, argv);
}
