#include "app/GlyphLine.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QTextLayout>

namespace {

// Slots 0..count-1 so that every ordered pair of them, a slot with itself
// too, stands side by side exactly once: the Lyndon words of length 1 and 2
// in order (0, 01, 02, .., 1, 12, ..) and slot 0 again at the end.
QList<int> everyPairOnce(int count) {
    QList<int> order;
    for (int i = 0; i < count; ++i) {
        order << i;
        for (int j = i + 1; j < count; ++j) order << i << j;
    }
    order << 0;
    return order;
}

}  // namespace

GlyphLine::GlyphLine(const QFont& font, std::string_view characters) : font_(QRawFont::fromFont(font)) {
    const QFontMetricsF metrics(font);
    ascent_ = metrics.ascent();
    height_ = metrics.ascent() + metrics.descent();
    slotOf_.fill(-1);
    QString known;
    for (char c : characters) {
        const QList<quint32> glyphs = font_.glyphIndexesForString(QString(QLatin1Char(c)));
        if (known.size() == MaxCharacters || glyphs.size() != 1 || glyphs[0] == 0) continue;
        slotOf_[static_cast<unsigned char>(c)] = static_cast<int>(known.size());
        glyphOf_[static_cast<std::size_t>(known.size())] = glyphs[0];
        known += QLatin1Char(c);
    }
    if (!measureSteps(font, known)) font_ = QRawFont();  // drawText, then
    run_.setRawFont(font_);
}

// One layout of every pair gives each step from a glyph's pen position to
// its neighbour's, its advance and the pair's kerning together, as the
// layout of any text made of them has it.
bool GlyphLine::measureSteps(const QFont& font, const QString& known) {
    if (known.isEmpty()) return false;
    const QList<int> order = everyPairOnce(static_cast<int>(known.size()));
    QString text;
    for (int slot : order) text += known[slot];
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs[0].positions().size() != text.size()) return false;
    const QList<QPointF> positions = runs[0].positions();
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        stepAfter_[static_cast<std::size_t>(order[i])][static_cast<std::size_t>(order[i + 1])] =
            positions[i + 1].x() - positions[i].x();
    return true;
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
        if (previous >= 0) x += stepAfter_[static_cast<std::size_t>(previous)][s];
        glyphs_[i] = glyphOf_[s];
        positions_[i] = QPointF(x, 0);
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
