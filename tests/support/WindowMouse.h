#pragma once

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

// Mouse events as the window system delivers them, at any position, fractional
// ones too: they enter Qt where a platform plugin's would, so Qt's own
// routing (the implicit grab of a pressed widget, enter and leave) applies.
// Each position is given relative to a widget of the window.
class WindowMouse {
public:
    explicit WindowMouse(QWidget* window) : window_(window) {}

    void press(const QWidget* in, QPointF at, Qt::MouseButton button) {
        held_ |= button;
        send(in, at, button, QEvent::MouseButtonPress);
    }
    void release(const QWidget* in, QPointF at, Qt::MouseButton button) {
        held_ &= ~button;
        send(in, at, button, QEvent::MouseButtonRelease);
    }
    void move(const QWidget* in, QPointF at) { send(in, at, Qt::NoButton, QEvent::MouseMove); }
    void click(const QWidget* in, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
        press(in, at, button);
        release(in, at, button);
    }
    // Two clicks close enough in time and place to be a double click.
    void doubleClick(const QWidget* in, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
        press(in, at, button);
        close_ = true;
        release(in, at, button);
        click(in, at, button);
        close_ = false;
    }
    // The pointer leaves the window for the desktop.
    void leaveWindow() {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(window_->windowHandle(), &leave);
    }

private:
    void send(const QWidget* in, QPointF at, Qt::MouseButton button, QEvent::Type type) {
        const QPointF local = in->mapTo(window_, at);
        QWindow* handle = window_->windowHandle();
        QTest::lastMouseTimestamp += close_ ? 10 : 1000;  // else never close enough to make a double click
        qt_handleMouseEvent(handle, local, handle->mapToGlobal(local), held_, button, type, Qt::NoModifier,
                            QTest::lastMouseTimestamp);
        QCoreApplication::processEvents();
    }

    QWidget* window_;
    Qt::MouseButtons held_;
    bool close_ = false;
};
