#include "app/SwatchWidget.h"

#include <QMouseEvent>
#include <QPainter>

SwatchWidget::SwatchWidget(int index, const QImage& image, QWidget* parent)
    : QWidget(parent), index_(index), image_(image) {
    setFixedSize(16, 16);
    setToolTip(QStringLiteral("color %1").arg(index));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SwatchWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(rect(), image_);
}

// A double click still begins with the press that selects; the double click
// itself is not a click. Qt also brings the swatch a press made elsewhere while
// one made on it is held; that press belongs to whatever is under the pointer.
void SwatchWidget::mousePressEvent(QMouseEvent* event) {
    if (!rect().contains(event->position().toPoint())) return;
    if (event->button() == Qt::LeftButton) emit leftClicked(index_);
    if (event->button() == Qt::RightButton) emit rightClicked(index_);
}
