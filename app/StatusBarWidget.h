#pragma once

#include <QImage>
#include <QPen>
#include <QWidget>

#include <array>
#include <memory>
#include <string_view>

#include "app/GlyphLine.h"

// The status bar: field 0 (x 0..15) the left colour, field 1 (16..31) the
// right colour, field 2 (32..201) the cell text. Its tooltip names the colours.
class StatusBarWidget : public QWidget {
public:
    static constexpr int Height = 30;
    static constexpr std::array<int, 3> FieldWidths = {16, 16, 170};

    explicit StatusBarWidget(QWidget* parent);

    void setFieldImage(int field, const QImage& image);
    void setText(std::string_view text);  // field 2
    QString text() const;
    QRect fieldRect(int field) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void paintField(QPainter& painter, int field);
    void paintText(QPainter& painter, const QRect& box);

    std::array<QImage, 2> images_;
    std::unique_ptr<GlyphLine> textLine_;  // made after the first text's paint, again after a font change
    bool lookupPending_ = false;
    QPen textPen_;  // kept, as a new pen each paint would be allocated
    std::array<char, 64> text_{};
    std::size_t textLength_ = 0;
};
