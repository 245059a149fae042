#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QPointF>
#include <QRawFont>

#include <array>
#include <string_view>

class QPainter;
class QRect;

// One line of text drawn as QPainter::drawText draws it left-aligned and
// vertically centred in a box, from glyphs and the steps between them
// looked up once for a given set of characters: drawing it then allocates
// nothing. A text with any other character goes to drawText itself.
class GlyphLine {
public:
    static constexpr int MaxLength = 64;
    static constexpr int MaxCharacters = 16;

    GlyphLine(const QFont& font, std::string_view characters);

    void draw(QPainter& painter, const QRect& box, std::string_view text);
    // False when the font could not be measured: every text goes to drawText.
    bool drawsFromGlyphs() const { return font_.isValid(); }

private:
    bool measureSteps(const QFont& font, const QString& known);
    bool prepare(std::string_view text);

    QRawFont font_;
    qreal ascent_ = 0;
    qreal height_ = 0;
    std::array<int, 256> slotOf_;  // -1: a character it was not made for
    std::array<quint32, MaxCharacters> glyphOf_{};
    // From the pen position of the first glyph to the second's: the first's
    // advance plus the pair's kerning.
    std::array<std::array<qreal, MaxCharacters>, MaxCharacters> stepAfter_{};
    std::array<quint32, MaxLength> glyphs_{};
    std::array<QPointF, MaxLength> positions_{};
    int length_ = 0;
    QGlyphRun run_;
};
