#pragma once

#include <QWidget>

// The 72 mixes as a small palette laid out like the window's swatches (two
// rows of 36), from which one is picked: the chosen one is framed, and the
// tooltip of each tells its index and its ink, paper and bright. With the
// focus, the arrow keys move the choice.
class PadPalette : public QWidget {
    Q_OBJECT
public:
    static constexpr int Swatch = 12;   // pixels of one swatch
    static constexpr int Stride = 13;   // from one swatch to the next
    static constexpr int PerRow = 36;

    PadPalette(int index, QWidget* parent);

    int index() const { return index_; }
    void setIndex(int index);
    QRect swatchRect(int index) const;  // for the tests
    static QString swatchTip(int index);

signals:
    void indexChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    int indexAt(QPoint at) const;
    int index_;
};
