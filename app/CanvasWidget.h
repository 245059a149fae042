#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

#include "app/CanvasMouse.h"
#include "tools/CanvasEvent.h"

class QMouseEvent;
class QSinglePointEvent;
struct RgbImage;
class CellMask;

// Shows the renderer's canvas image and reports the mouse as canvas events
// (see CanvasMouse). Positions are the canvas pixel the pointer is in, so
// fractional positions of scaled screens are floored, never rounded.
class CanvasWidget : public QWidget {
public:
    CanvasWidget(const RgbImage& image, QWidget* parent);

    void setEventHandler(std::function<void(const CanvasEvent&)> handler) { handler_ = std::move(handler); }
    // Asks Qt to repaint the cells the renderer changed, and nothing else.
    void showCells(const CellMask& cells);

    // Every mouse event of the window (and its leave), before Qt picks the
    // widget for it: Qt's implicit grab would keep a drag begun elsewhere from
    // the canvas, and Qt picks the widget by a rounded position. From the first
    // one on, the canvas reports from these alone and ignores Qt's copies of
    // them; events sent to the canvas itself are still taken.
    void takeWindowMouse(QEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct WindowEvent {
        int type = 0;
        quint64 timestamp = 0;
    };

    bool isCopyOfWindowEvent(const QMouseEvent& event) const;
    QPoint pixelAt(const QSinglePointEvent& event) const;
    void take(const QMouseEvent& event, QPoint at, bool doubleClick);
    bool isDoubleClick(const QMouseEvent& event, QPoint at);

    QImage image_;  // wraps the renderer's pixels, no copy
    std::function<void(const CanvasEvent&)> handler_;
    CanvasMouse mouse_{handler_};
    bool fromWindow_ = false;
    WindowEvent lastWindowEvent_;
    QPoint lastWindowAt_;
    // The last press that may begin a double click.
    int lastPressButton_ = 0;
    quint64 lastPressTime_ = 0;
    QPoint lastPressAt_;
    bool enterPending_ = false;  // for events sent to the canvas itself
    QPoint enterPosition_;
};
