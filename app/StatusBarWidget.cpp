#include "app/StatusBarWidget.h"

#include <QHelpEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QToolTip>
#include <qdrawutil.h>

namespace {

// The colour tooltip wakes 10 ms after the mouse rests on the bar.
class QuickTipStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_ToolTip_WakeUpDelay) return 10;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

constexpr int TipShowTime = 1000;

}  // namespace

StatusBarWidget::StatusBarWidget(QWidget* parent) : QWidget(parent) {
    auto* style = new QuickTipStyle;
    style->setParent(this);
    setStyle(style);
}

QRect StatusBarWidget::fieldRect(int field) const {
    int left = 0;
    for (int i = 0; i < field; ++i) left += FieldWidths[static_cast<std::size_t>(i)];
    return {left, 0, FieldWidths[static_cast<std::size_t>(field)], height()};
}

void StatusBarWidget::setFieldImage(int field, const QImage& image) {
    images_[static_cast<std::size_t>(field)] = image;
    update(fieldRect(field));
}

// The text lives in a fixed buffer: setting it on every mouse move allocates nothing.
void StatusBarWidget::setText(std::string_view text) {
    const std::size_t n = std::min(text.size(), text_.size());
    if (n == textLength_ && std::equal(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), text_.begin())) return;
    std::copy_n(text.begin(), n, text_.begin());
    textLength_ = n;
    update(fieldRect(2));
}

QString StatusBarWidget::text() const { return QString::fromLatin1(text_.data(), static_cast<qsizetype>(textLength_)); }

void StatusBarWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    for (int field = 0; field < 3; ++field) {
        const QRect r = fieldRect(field);
        qDrawShadePanel(&painter, r, palette(), field < 2 ? false : true, 1);
        const QRect inside = r.adjusted(1, 1, -1, -1);
        painter.save();
        painter.setClipRect(inside);
        if (field < 2) {
            const QImage& image = images_[static_cast<std::size_t>(field)];
            painter.drawImage(r.right() + 1 - image.width(), r.top() + (r.height() - image.height()) / 2, image);
        } else {
            painter.setPen(palette().windowText().color());
            painter.drawText(inside.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             QLatin1StringView(text_.data(), static_cast<qsizetype>(textLength_)));
        }
        painter.restore();
    }
}

// The tooltip hides a second after it shows.
bool StatusBarWidget::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (toolTip().isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), toolTip(), this, rect(), TipShowTime);
        return true;
    }
    return QWidget::event(event);
}
