#pragma once

#include <QImage>
#include <QWidget>

#include <array>
#include <string_view>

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
    std::array<QImage, 2> images_;
    std::array<char, 64> text_{};
    std::size_t textLength_ = 0;
};
