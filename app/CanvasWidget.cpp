#include "app/CanvasWidget.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include "view/RgbImage.h"

namespace {

int buttonBits(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? ButtonLeft : 0) | (buttons & Qt::RightButton ? ButtonRight : 0) |
           (buttons & Qt::MiddleButton ? ButtonMiddle : 0);
}

}  // namespace

CanvasWidget::CanvasWidget(const RgbImage& image, QWidget* parent)
    : QWidget(parent),
      image_(reinterpret_cast<const uchar*>(image.pixels.data()), RgbImage::Width, RgbImage::Height,
             RgbImage::Width * static_cast<qsizetype>(sizeof(Pixel)), QImage::Format_RGB32) {
    setFixedSize(RgbImage::Width, RgbImage::Height);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// On a high-density screen the image is scaled up pixel for pixel, unsmoothed.
void CanvasWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), image_);
}

void CanvasWidget::send(CanvasEventKind kind, QPoint position, Qt::MouseButtons buttons) {
    if (handler_) handler_({kind, position.x(), position.y(), buttonBits(buttons)});
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
    pressedHere_ |= event->button();
    send(CanvasButtonPress, event->position().toPoint(), event->buttons());
}

// Qt sends the second press of a double click as a double click alone.
void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    pressedHere_ |= event->button();
    send(CanvasDoubleClick, event->position().toPoint(), event->buttons());
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const bool wasPressedHere = pressedHere_ & event->button();
    pressedHere_ &= ~event->button();
    const bool over = rect().contains(at);
    if (wasPressedHere && over && event->button() == Qt::LeftButton)
        send(CanvasLeftClick, at, event->buttons());
    else if (wasPressedHere && over && event->button() == Qt::RightButton)
        send(CanvasRightClick, at, event->buttons());
    else
        send(CanvasButtonRelease, at, event->buttons());
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (enterPending_) {
        enterPending_ = false;
        if (at == enterPosition_) return;  // the movement that brought the pointer in
    }
    send(CanvasMouseMove, at, event->buttons());
}

void CanvasWidget::enterEvent(QEnterEvent* event) {
    enterPending_ = true;
    enterPosition_ = event->position().toPoint();
    send(CanvasMouseEnter, enterPosition_, event->buttons());
}

void CanvasWidget::leaveEvent(QEvent*) {
    enterPending_ = false;
    send(CanvasMouseLeave, mapFromGlobal(QCursor::pos()), QGuiApplication::mouseButtons());
}
