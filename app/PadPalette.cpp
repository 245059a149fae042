/*
 * Shows the mixes as a grid of swatches and turns clicks and arrow keys into a choice. Painting,
 * hit testing and tooltips all take their geometry from swatchRect, so they agree on where a
 * swatch lies. Mouse and keys both go through setIndex, which drops an index out of range and
 * repaints and signals only on a real change.
 */
#include "app/PadPalette.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "model/Palette.h"

namespace {

constexpr int Margin = 2;  // room for the frame around the chosen swatch
constexpr int Rows = palette::EntryCount / PadPalette::PerRow;

QColor colourOf(int index) {
    const palette::Rgb c = palette::displayColor(index);
    return QColor(c.red, c.green, c.blue);
}

}  // namespace

// The attribute byte: ink in bits 0-2, paper in 3-5, bright in 6.
QString PadPalette::swatchTip(int index) {
    const int attribute = palette::attributeOf(index);
    return QStringLiteral("%1: ink %2, paper %3, bright %4")
        .arg(index).arg(attribute & 7).arg((attribute >> 3) & 7).arg((attribute >> 6) & 1);
}

// index is stored unchecked, so the caller must pass one within the palette.
PadPalette::PadPalette(int index, QWidget* parent) : QWidget(parent), index_(index) {
    // The -1 drops the gap after the last swatch: 4 + 36 * 13 - 1 makes 471 wide, 4 + 2 * 13 - 1
    // makes 29 high.
    setFixedSize(2 * Margin + PerRow * Stride - 1, 2 * Margin + Rows * Stride - 1);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void PadPalette::setIndex(int index) {
    // The -1 that indexAt gives for a click between swatches ends here too.
    if (index < 0 || index >= palette::EntryCount || index == index_) return;
    index_ = index;
    update();
    emit indexChanged(index);
}

QRect PadPalette::swatchRect(int index) const {
    // Index 37 is column 1 of row 1, at (15, 15).
    return {Margin + (index % PerRow) * Stride, Margin + (index / PerRow) * Stride, Swatch, Swatch};
}

int PadPalette::indexAt(QPoint at) const {
    for (int i = 0; i < palette::EntryCount; ++i)
        if (swatchRect(i).contains(at)) return i;
    return -1;
}

void PadPalette::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int i = 0; i < palette::EntryCount; ++i) painter.fillRect(swatchRect(i), colourOf(i));
    // Black and white, so the frame shows on any colour.
    const QRect chosen = swatchRect(index_).adjusted(-2, -2, 1, 1);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(chosen);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(chosen.adjusted(1, 1, -1, -1));
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PadPalette::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) setIndex(indexAt(event->position().toPoint()));
}

void PadPalette::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    // Left from 36 goes to 35, the end of the row above; Up from 10 gives -26 and changes nothing.
    case Qt::Key_Left: setIndex(index_ - 1); break;  // setIndex keeps to 0..71
    case Qt::Key_Right: setIndex(index_ + 1); break;
    case Qt::Key_Up: setIndex(index_ - PerRow); break;
    case Qt::Key_Down: setIndex(index_ + PerRow); break;
    default: QWidget::keyPressEvent(event); break;
    }
}

// The dotted outline of the focus comes and goes with it.
void PadPalette::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void PadPalette::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

bool PadPalette::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const int index = indexAt(help->pos());
    if (index < 0) {
        QToolTip::hideText();
        event->ignore();
    } else {
        // Given the swatch's rectangle, Qt hides the tip once the cursor leaves it.
        QToolTip::showText(help->globalPos(), swatchTip(index), this, swatchRect(index));
    }
    return true;
}
