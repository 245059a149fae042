#include "app/StatusBarWidget.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QTimer>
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

// Everything a cell text is written with.
constexpr std::string_view CellTextCharacters = "0123456789:()-";

}  // namespace

StatusBarWidget::StatusBarWidget(QWidget* parent) : QWidget(parent) {
    auto* style = new QuickTipStyle;
    style->setParent(this);
    setStyle(style);
    setAttribute(Qt::WA_OpaquePaintEvent);  // it fills what it paints, so nothing beneath is painted first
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

// Only the fields Qt asks for: a new cell text repaints field 2 alone.
void StatusBarWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
    for (int field = 0; field < 3; ++field)
        if (event->rect().intersects(fieldRect(field))) paintField(painter, field);
}

// The text needs no clip: the longest cell text, of a drag far off the
// canvas, is a fraction of the field.
void StatusBarWidget::paintField(QPainter& painter, int field) {
    const QRect r = fieldRect(field);
    qDrawShadePanel(&painter, r, palette(), field < 2 ? false : true, 1);
    const QRect inside = r.adjusted(1, 1, -1, -1);
    if (field == 2) {
        if (textPen_.color() != palette().windowText().color()) textPen_ = QPen(palette().windowText().color());
        painter.setPen(textPen_);
        paintText(painter, inside.adjusted(4, 0, 0, 0));
        return;
    }
    painter.save();
    painter.setClipRect(inside);
    const QImage& image = images_[static_cast<std::size_t>(field)];
    painter.drawImage(r.right() + 1 - image.width(), r.top() + (r.height() - image.height()) / 2, image);
    painter.restore();
}

// Until the glyphs are looked up, which waits until the paint that first
// shows a text is done (it may be the window's first), drawText draws it.
void StatusBarWidget::paintText(QPainter& painter, const QRect& box) {
    const std::string_view text(text_.data(), textLength_);
    if (textLine_) return textLine_->draw(painter, box, text);
    if (text.empty()) return;
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    if (lookupPending_) return;
    lookupPending_ = true;
    QTimer::singleShot(0, this, [this] {
        textLine_ = std::make_unique<GlyphLine>(font(), CellTextCharacters);
        lookupPending_ = false;
    });
}

// The tooltip hides a second after it shows.
bool StatusBarWidget::event(QEvent* event) {
    if (event->type() == QEvent::FontChange) textLine_.reset();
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
