// What the canvas of the real window reports when the mouse events come
// through the window system: drags begun elsewhere, presses off the canvas
// while it holds the mouse, and fractional positions of scaled screens. Run
// at scale factors 1, 2 and 1.5 (see gui.cmake).
#include <QApplication>
#include <QTest>

#include <memory>
#include <tuple>
#include <vector>

#include "support/FakeFileUi.h"
#include "support/WindowMouse.h"
#include "app/CanvasWidget.h"
#include "app/MainWindow.h"
#include "app/StatusBarWidget.h"
#include "app/SwatchWidget.h"
#include "model/Palette.h"
#include "view/RgbImage.h"

namespace {

using Seen = std::tuple<int, int, int, int>;  // kind, x, y, buttons

QPointF cellCentre(int x, int y) { return {16.0 * x + 8, 16.0 * y + 8}; }

}  // namespace

class CanvasMouseTest : public QObject {
    Q_OBJECT

    FakeFileUi ui;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<WindowMouse> mouse;
    std::vector<CanvasEvent> seen;

    CanvasWidget* canvas() const { return window->canvas(); }
    // Takes the canvas events from the tool controller and records them.
    void recordEvents() {
        canvas()->setEventHandler([this](const CanvasEvent& e) { seen.push_back(e); });
    }
    Seen last() const {
        if (seen.empty()) return {-1, 0, 0, 0};
        return {int(seen.back().kind), seen.back().mouseX, seen.back().mouseY, seen.back().buttons};
    }
    bool anyOf(CanvasEventKind kind) const {
        for (const CanvasEvent& e : seen)
            if (e.kind == kind) return true;
        return false;
    }
    QString statusText() const { return window->statusBarWidget()->text(); }
    Pixel canvasPixel(int x, int y) const { return window->renderer().canvasImage().at(x, y); }

private slots:
    void init() {
        ui = FakeFileUi{};
        seen.clear();
        window = std::make_unique<MainWindow>(&ui);
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        mouse = std::make_unique<WindowMouse>(window.get());
        mouse->move(window->clientArea(), QPointF(600, 200));  // start away from the canvas
    }
    void cleanup() {
        mouse.reset();
        window.reset();
    }

    // 15.5 is in pixel 15, not 16: the pixel a position lies in, never rounded.
    void fractionalPositionsNameThePixelTheyLieIn() {
        recordEvents();
        mouse->move(canvas(), QPointF(100, 100));
        QCOMPARE(last(), Seen(CanvasMouseEnter, 100, 100, 0));
        const std::tuple<QPointF, int, int> moves[] = {
            {{15.5, 15.5}, 15, 15},   {{15.67, 0.33}, 15, 0}, {{16.0, 31.75}, 16, 31},
            {{511.5, 383.5}, 511, 383}, {{0.5, 0.25}, 0, 0},  {{255.5, 191.5}, 255, 191},
        };
        for (const auto& [at, x, y] : moves) {
            mouse->move(canvas(), at);
            QCOMPARE(last(), Seen(CanvasMouseMove, x, y, 0));
        }
        // A release at 511.5 is over the last column, so it is a click there.
        mouse->press(canvas(), QPointF(500.25, 10.5), Qt::LeftButton);
        QCOMPARE(last(), Seen(CanvasButtonPress, 500, 10, ButtonLeft));
        mouse->release(canvas(), QPointF(511.5, 10.5), Qt::LeftButton);
        QCOMPARE(last(), Seen(CanvasLeftClick, 511, 10, 0));
        // Left of the canvas, -0.5 is in pixel -1; the release there is no click.
        mouse->press(canvas(), QPointF(5.5, 5.5), Qt::LeftButton);
        mouse->move(canvas(), QPointF(-0.5, 3.5));
        QCOMPARE(last(), Seen(CanvasMouseMove, -1, 3, ButtonLeft));
        mouse->release(canvas(), QPointF(-0.5, 3.5), Qt::LeftButton);
        QCOMPARE(seen.size() >= 2 ? int(seen[seen.size() - 2].kind) : -1, int(CanvasButtonRelease));
        QCOMPARE(last(), Seen(CanvasMouseLeave, -1, 3, 0));
    }

    void penClickAtAFractionalPositionPaintsThatCell() {
        QTest::mouseClick(window->swatch(20), Qt::LeftButton);
        mouse->move(canvas(), QPointF(20, 20));
        mouse->click(canvas(), QPointF(15.5, 15.5));
        QCOMPARE(window->picture().cellAt(0, 0), 20);
        QCOMPARE(window->picture().cellAt(1, 0), 0);
        QCOMPARE(window->picture().cellAt(1, 1), 0);
        QCOMPARE(statusText(), QStringLiteral("0:0"));
    }

    // Qt sends these moves to the widget pressed; the canvas reports them all
    // the same, as it would without a button: in, moves, out. A press over it
    // is its own, and from then on the canvas holds the mouse.
    void dragFromElsewhereIsReportedWithItsButtons() {
        recordEvents();
        QTest::mouseClick(window->swatch(40), Qt::RightButton);
        mouse->press(window->swatch(20), QPointF(8, 8), Qt::LeftButton);
        QCOMPARE(window->toolState().leftColor, 20);
        seen.clear();
        mouse->move(canvas(), QPointF(40.5, 40.5));
        QCOMPARE(last(), Seen(CanvasMouseEnter, 40, 40, ButtonLeft));
        mouse->move(canvas(), QPointF(56, 40));
        QCOMPARE(last(), Seen(CanvasMouseMove, 56, 40, ButtonLeft));
        mouse->move(canvas(), QPointF(580, 40));
        QCOMPARE(last(), Seen(CanvasMouseLeave, 580, 40, ButtonLeft));
        const std::size_t afterLeaving = seen.size();
        mouse->move(canvas(), QPointF(590, 50));
        QCOMPARE(seen.size(), afterLeaving);  // outside, and the canvas does not hold the mouse
        mouse->move(canvas(), QPointF(100, 100));
        QCOMPARE(last(), Seen(CanvasMouseEnter, 100, 100, ButtonLeft));
        mouse->press(canvas(), QPointF(60, 40), Qt::RightButton);
        QCOMPARE(last(), Seen(CanvasButtonPress, 60, 40, ButtonLeft | ButtonRight));
        QCOMPARE(window->toolState().rightColor, 40);  // the swatch Qt still sends it to ignores it
        mouse->move(canvas(), QPointF(600, 44));
        QCOMPARE(last(), Seen(CanvasMouseMove, 600, 44, ButtonLeft | ButtonRight));  // held by the canvas now
        mouse->move(canvas(), QPointF(70, 44));
        mouse->release(canvas(), QPointF(70, 44), Qt::LeftButton);  // its press was on the swatch
        QCOMPARE(last(), Seen(CanvasButtonRelease, 70, 44, ButtonRight));
        mouse->release(canvas(), QPointF(70, 44), Qt::RightButton);
        QCOMPARE(last(), Seen(CanvasRightClick, 70, 44, 0));
        QVERIFY(!anyOf(CanvasLeftClick));
        // Afterwards the canvas reports the free mouse as before.
        mouse->move(canvas(), QPointF(120, 100));
        QCOMPARE(last(), Seen(CanvasMouseMove, 120, 100, 0));
    }

    // A pen stroke dragged in from a swatch or from the empty client area paints,
    // and the hover frame and the status text follow it.
    void penStrokeDraggedInFromOutsidePaints() {
        QTest::mouseClick(window->swatch(40), Qt::RightButton);
        mouse->press(window->swatch(20), QPointF(8, 8), Qt::LeftButton);
        mouse->move(canvas(), cellCentre(1, 1));  // the entering movement paints nothing
        mouse->move(canvas(), cellCentre(2, 1));
        mouse->move(canvas(), cellCentre(3, 1));
        QCOMPARE(window->picture().cellAt(1, 1), 0);
        QCOMPARE(window->picture().cellAt(2, 1), 20);
        QCOMPARE(window->picture().cellAt(3, 1), 20);
        QCOMPARE(statusText(), QStringLiteral("3:1(0)"));  // read before the pen paints
        QCOMPARE(canvasPixel(48, 16), White);  // the hover frame on cell (3, 1)
        QCOMPARE(canvasPixel(40, 24), pixelOf(palette::displayColor(20)));
        mouse->release(canvas(), cellCentre(3, 1), Qt::LeftButton);

        mouse->press(window->clientArea(), QPointF(600, 100), Qt::RightButton);
        mouse->move(canvas(), cellCentre(5, 5));
        mouse->move(canvas(), cellCentre(6, 5));
        mouse->release(canvas(), cellCentre(6, 5), Qt::RightButton);
        QCOMPARE(window->picture().cellAt(5, 5), 0);
        QCOMPARE(window->picture().cellAt(6, 5), 40);
    }

    // Press left on (1, 1), drag out, press right outside, come back to (2, 2)
    // and release right: the right press was not over the canvas, so no click.
    void onlyAPressOverTheCanvasBecomesAClick() {
        QTest::mouseClick(window->swatch(20), Qt::LeftButton);
        QTest::mouseClick(window->swatch(40), Qt::RightButton);
        window->chooseTool(pickColorTool);
        mouse->move(canvas(), cellCentre(1, 1));
        mouse->press(canvas(), cellCentre(1, 1), Qt::LeftButton);
        mouse->move(canvas(), QPointF(560, 30));
        mouse->press(canvas(), QPointF(560, 30), Qt::RightButton);
        mouse->move(canvas(), cellCentre(2, 2));
        window->chooseTool(penTool);
        recordEventsAfter([&] { mouse->release(canvas(), cellCentre(2, 2), Qt::RightButton); });
        QCOMPARE(last(), Seen(CanvasButtonRelease, 40, 40, ButtonLeft));
        QCOMPARE(window->toolState().rightColor, 40);
        // The left press was over the canvas: its release there is a click.
        mouse->release(canvas(), cellCentre(2, 2), Qt::LeftButton);
        QCOMPARE(last(), Seen(CanvasLeftClick, 40, 40, 0));
    }

    // The same with the pen and the picture: (2, 2) never takes the right colour.
    void rightPressOffTheCanvasPaintsNothingOnRelease() {
        QTest::mouseClick(window->swatch(20), Qt::LeftButton);
        QTest::mouseClick(window->swatch(40), Qt::RightButton);
        mouse->move(canvas(), cellCentre(1, 1));
        mouse->press(canvas(), cellCentre(1, 1), Qt::LeftButton);
        mouse->move(canvas(), QPointF(560, 30));
        mouse->press(canvas(), QPointF(560, 30), Qt::RightButton);
        mouse->move(canvas(), cellCentre(2, 2));  // the pen paints the left colour while it is held
        mouse->release(canvas(), cellCentre(2, 2), Qt::RightButton);
        QCOMPARE(window->picture().cellAt(2, 2), 20);
        mouse->move(canvas(), QPointF(560, 30));
        mouse->release(canvas(), QPointF(560, 30), Qt::LeftButton);
        QCOMPARE(window->picture().cellAt(1, 1), 0);
        for (int c : window->picture().cells) QVERIFY(c != 40);
    }

    // Through the window: press, click, double click at the second press,
    // click; two presses far apart in time are two plain presses.
    void doubleClickIsReportedAtTheSecondPress() {
        mouse->move(canvas(), QPointF(40, 40));
        recordEventsAfter([&] { mouse->doubleClick(canvas(), QPointF(40.5, 40.5)); });
        std::vector<Seen> kinds;
        for (const CanvasEvent& e : seen)
            if (e.kind != CanvasMouseMove) kinds.emplace_back(int(e.kind), e.mouseX, e.mouseY, e.buttons);
        const std::vector<Seen> expected = {
            {CanvasButtonPress, 40, 40, ButtonLeft}, {CanvasLeftClick, 40, 40, 0},
            {CanvasDoubleClick, 40, 40, ButtonLeft}, {CanvasLeftClick, 40, 40, 0},
        };
        QCOMPARE(kinds, expected);
        recordEventsAfter([&] {
            mouse->click(canvas(), QPointF(40, 40));
            mouse->click(canvas(), QPointF(40, 40));
        });
        QVERIFY(!anyOf(CanvasDoubleClick));
    }

    // Leaving the window from the canvas is a leave; with the canvas holding
    // the mouse the moves outside still come (the X server keeps them ours).
    void leavingTheWindowFromTheCanvasIsALeave() {
        mouse->move(canvas(), QPointF(500, 10));
        recordEventsAfter([&] { mouse->leaveWindow(); });
        QCOMPARE(last(), Seen(CanvasMouseLeave, 500, 10, 0));
        QCOMPARE(seen.size(), std::size_t(1));
        mouse->move(canvas(), QPointF(501, 10));  // back in
        QCOMPARE(last(), Seen(CanvasMouseEnter, 501, 10, 0));
        mouse->press(canvas(), QPointF(501, 10), Qt::LeftButton);
        recordEventsAfter([&] {
            mouse->leaveWindow();
            mouse->move(canvas(), QPointF(700, 10));
        });
        QCOMPARE(last(), Seen(CanvasMouseMove, 700, 10, ButtonLeft));
        QVERIFY(!anyOf(CanvasMouseLeave));
        mouse->release(canvas(), QPointF(700, 10), Qt::LeftButton);
        QCOMPARE(last(), Seen(CanvasMouseLeave, 700, 10, 0));
    }

private:
    template <typename F>
    void recordEventsAfter(F&& action) {
        seen.clear();
        recordEvents();
        action();
    }
};

QTEST_MAIN(CanvasMouseTest)
#include "CanvasMouseTest.moc"
