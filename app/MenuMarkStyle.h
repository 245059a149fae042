#pragma once

#include <QProxyStyle>

// The application's style with menu check marks as menus elsewhere show them:
// a checked item has a tick, an unchecked one nothing. Fusion would draw a
// check box, empty when unchecked, before every checkable item.
class MenuMarkStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};
