/*
 * Replaces one drawing step of the style it wraps: the check box of a menu item becomes a bare
 * tick or nothing. Every other element, and a check box on any other widget, goes on to
 * QProxyStyle unchanged.
 */
#include "app/MenuMarkStyle.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>

namespace {

// A tick in the text colour, filling the middle of the box Fusion gives.
void drawTick(const QStyleOption& option, QPainter& painter) {
    const QRectF box = QRectF(option.rect).adjusted(2, 2, -2, -2);
    QPainterPath tick;
    tick.moveTo(box.left(), box.top() + box.height() * 0.55);
    tick.lineTo(box.left() + box.width() * 0.4, box.bottom());
    tick.lineTo(box.right(), box.top());
    const bool on = option.state & QStyle::State_Enabled;
    const QPalette::ColorRole role = option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
    // The painter is the caller's, so the pen and the antialiasing are undone afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // A 16-pixel rect leaves a box of 12 and a pen 2 wide; boxes under 9 stay at 1.5.
    painter.setPen(QPen(option.palette.color(on ? QPalette::Active : QPalette::Disabled, role),
                        std::max(1.5, box.width() / 6), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);
    painter.restore();
}

}  // namespace

void MenuMarkStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const {
    if (element == PE_IndicatorCheckBox && qobject_cast<const QMenu*>(widget)) {
        if (option->state & State_On) drawTick(*option, *painter);
        // Returns for an unchecked item too, or the base style would draw its empty box.
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}
