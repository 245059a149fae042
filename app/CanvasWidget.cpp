#include "app/CanvasWidget.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleHints>

#include <cmath>

#include "view/CellMask.h"
#include "view/CellPixels.h"
#include "view/RgbImage.h"

namespace {

int buttonBits(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? ButtonLeft : 0) | (buttons & Qt::RightButton ? ButtonRight : 0) |
           (buttons & Qt::MiddleButton ? ButtonMiddle : 0);
}

QPoint floorPoint(QPointF position) {
    return {static_cast<int>(std::floor(position.x())), static_cast<int>(std::floor(position.y()))};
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

// One rectangle per run of cells in a row.
void CanvasWidget::showCells(const CellMask& cells) {
    if (cells.full()) {
        update();
        return;
    }
    cells.forEachRun([this](int y, int first, int count) {
        update(first * CellPixels, y * CellPixels, count * CellPixels, CellPixels);
    });
}

// Only what Qt asks for, each part of the image onto the same place. On a
// high-density screen the image is scaled up pixel for pixel, unsmoothed.
void CanvasWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const QRect& part : event->region()) painter.drawImage(part, image_, part);
}

void CanvasWidget::takeWindowMouse(QEvent* event) {
    fromWindow_ = true;
    if (event->type() == QEvent::Leave) {  // where the pointer was last seen
        mouse_.left(lastWindowAt_.x(), lastWindowAt_.y(), buttonBits(QGuiApplication::mouseButtons()));
        return;
    }
    const auto& mouse = *static_cast<const QMouseEvent*>(event);
    lastWindowEvent_ = {mouse.type(), mouse.timestamp()};
    // The window has the second press of a double click both as a press and
    // as a double click; the press is the one taken.
    if (mouse.type() == QEvent::MouseButtonDblClick) return;
    const QPoint at = floorPoint(mapFrom(window(), mouse.position()));
    lastWindowAt_ = at;
    take(mouse, at, mouse.type() == QEvent::MouseButtonPress && isDoubleClick(mouse, at));
}

// The same rule as Qt's: the same button again within the interval, near
// enough; the press after a double click begins a new one.
bool CanvasWidget::isDoubleClick(const QMouseEvent& event, QPoint at) {
    const int button = buttonBits(event.button());
    const bool isDouble = lastPressButton_ == button &&
                          event.timestamp() - lastPressTime_ < quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval()) &&
                          (at - lastPressAt_).manhattanLength() <= QGuiApplication::styleHints()->mouseDoubleClickDistance();
    lastPressButton_ = isDouble ? 0 : button;
    lastPressTime_ = event.timestamp();
    lastPressAt_ = at;
    return isDouble;
}

void CanvasWidget::take(const QMouseEvent& event, QPoint at, bool doubleClick) {
    const int buttons = buttonBits(event.buttons());
    switch (event.type()) {
    case QEvent::MouseMove: mouse_.moved(at.x(), at.y(), buttons); break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        mouse_.pressed(at.x(), at.y(), buttonBits(event.button()), buttons, doubleClick);
        break;
    case QEvent::MouseButtonRelease: mouse_.released(at.x(), at.y(), buttonBits(event.button()), buttons); break;
    default: break;
    }
}

// Qt hands the canvas its own copy of a window event, at a rounded position.
bool CanvasWidget::isCopyOfWindowEvent(const QMouseEvent& event) const {
    return fromWindow_ && event.type() == lastWindowEvent_.type && event.timestamp() == lastWindowEvent_.timestamp;
}

// For an event sent to the canvas itself. Qt rounds the position it hands a
// widget, while the position in the window stays exact; an event made by hand
// carries its own local position there instead.
QPoint CanvasWidget::pixelAt(const QSinglePointEvent& event) const {
    const QPointF exact = mapFrom(window(), event.scenePosition());
    const QPointF given = event.position();
    const bool agree = std::abs(exact.x() - given.x()) <= 0.5 && std::abs(exact.y() - given.y()) <= 0.5;
    return floorPoint(agree ? exact : given);
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
    if (!isCopyOfWindowEvent(*event)) take(*event, pixelAt(*event), false);
}

// Qt sends the widget the second press of a double click as a double click alone.
void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!isCopyOfWindowEvent(*event)) take(*event, pixelAt(*event), true);
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (!isCopyOfWindowEvent(*event)) take(*event, pixelAt(*event), false);
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
    if (isCopyOfWindowEvent(*event)) return;
    const QPoint at = pixelAt(*event);
    const bool entering = enterPending_;
    enterPending_ = false;
    if (entering && at == enterPosition_) return;  // Qt's move that came with the enter
    take(*event, at, false);
}

// The window brings the pointer in with its first move over the canvas.
void CanvasWidget::enterEvent(QEnterEvent* event) {
    if (fromWindow_) return;
    const QPoint at = pixelAt(*event);
    enterPending_ = true;
    enterPosition_ = at;
    mouse_.moved(at.x(), at.y(), buttonBits(event->buttons()));
}

// A menu or a dialog that opens takes the pointer from the window; any other
// leave the window's own events tell.
void CanvasWidget::leaveEvent(QEvent*) {
    if (fromWindow_ && !QApplication::activePopupWidget() && !QApplication::activeModalWidget()) return;
    const QPoint at = mapFromGlobal(QCursor::pos());
    mouse_.left(at.x(), at.y(), buttonBits(QGuiApplication::mouseButtons()));
}
