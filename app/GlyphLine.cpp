#include "app/GlyphLine.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRect>
#include <QString>

GlyphLine::GlyphLine(const QFont& font, std::string_view characters) : font_(QRawFont::fromFont(font)) {
    const QFontMetricsF metrics(font);
    ascent_ = metrics.ascent();
    height_ = metrics.ascent() + metrics.descent();
    slotOf_.fill(-1);
    int used = 0;
    for (char c : characters) {
        const QList<quint32> glyphs = font_.glyphIndexesForString(QString(QLatin1Char(c)));
        if (used == MaxCharacters || glyphs.size() != 1 || glyphs[0] == 0) continue;
        slotOf_[static_cast<unsigned char>(c)] = used;
        glyphOf_[static_cast<std::size_t>(used)] = glyphs[0];
        advanceOf_[static_cast<std::size_t>(used)] = metrics.horizontalAdvance(QString(QLatin1Char(c)));
        ++used;
    }
    for (char a : characters)
        for (char b : characters) {
            const int first = slotOf_[static_cast<unsigned char>(a)], second = slotOf_[static_cast<unsigned char>(b)];
            if (first < 0 || second < 0) continue;
            const QString pair = QString(QLatin1Char(a)) + QLatin1Char(b);
            kerning_[static_cast<std::size_t>(first)][static_cast<std::size_t>(second)] =
                metrics.horizontalAdvance(pair) - advanceOf_[static_cast<std::size_t>(first)] -
                advanceOf_[static_cast<std::size_t>(second)];
        }
    run_.setRawFont(font_);
}

// Pen positions from the left of the box, on a baseline at 0.
bool GlyphLine::prepare(std::string_view text) {
    if (text.size() > MaxLength || !font_.isValid()) return false;
    qreal x = 0;
    int previous = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int slot = slotOf_[static_cast<unsigned char>(text[i])];
        if (slot < 0) return false;
        const auto s = static_cast<std::size_t>(slot);
        if (previous >= 0) x += kerning_[static_cast<std::size_t>(previous)][s];
        glyphs_[i] = glyphOf_[s];
        positions_[i] = QPointF(x, 0);
        x += advanceOf_[s];
        previous = slot;
    }
    length_ = static_cast<int>(text.size());
    return true;
}

// The baseline lies where drawText puts it: the line of ascent plus descent
// centred in the box, the ascent below its top.
void GlyphLine::draw(QPainter& painter, const QRect& box, std::string_view text) {
    if (!prepare(text)) {
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
        return;
    }
    if (length_ == 0) return;
    run_.setRawData(glyphs_.data(), positions_.data(), length_);
    painter.drawGlyphRun(QPointF(box.x(), box.y() + (box.height() - height_) / 2 + ascent_), run_);
}
