#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

#include "tools/CanvasEvent.h"

struct RgbImage;

// Shows the renderer's canvas image and reports the mouse as canvas events:
// a click only when a button pressed over the canvas is released over it;
// moves over it, and anywhere while a button pressed on it is held; the move
// that brings the pointer in as an enter.
class CanvasWidget : public QWidget {
public:
    CanvasWidget(const RgbImage& image, QWidget* parent);

    void setEventHandler(std::function<void(const CanvasEvent&)> handler) { handler_ = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void send(CanvasEventKind kind, QPoint position, Qt::MouseButtons buttons);

    QImage image_;  // wraps the renderer's pixels, no copy
    std::function<void(const CanvasEvent&)> handler_;
    Qt::MouseButtons pressedHere_;
    bool enterPending_ = false;
    QPoint enterPosition_;
};
