#pragma once

#include <QImage>
#include <QWidget>

// One palette swatch: a 16 x 16 image that reports left and right clicks.
class SwatchWidget : public QWidget {
    Q_OBJECT
public:
    SwatchWidget(int index, const QImage& image, QWidget* parent);

signals:
    void leftClicked(int index);
    void rightClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int index_;
    QImage image_;
};
