// Build-time helper, not installed: renders each tool-bar SVG at the pixel
// sizes the bar asks for, as the SVG icon engine would at run time, and
// writes the pixels as C++ arrays, so the window's first tool bar neither
// parses SVGs nor decodes pictures (see app/ToolIcons.h).
//   murava_rasterize_icons OUTPUT.cpp SIZES ICON.svg...   (SIZES: "16,24,32")
// Each picture is fitted in a SIZE x SIZE square, in its own proportions.
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QSvgRenderer>

#include <cstdio>

namespace {

// One icon at one size: an array of premultiplied ARGB32 pixels, rows top first.
QByteArray pixelArray(const QString& name, const QImage& image) {
    QByteArray text = QStringLiteral("const std::uint32_t %1[] = {").arg(name).toLatin1();
    for (int y = 0; y < image.height(); ++y) {
        text += "\n   ";
        const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) text += QByteArray(" 0x") + QByteArray::number(row[x], 16).rightJustified(8, '0') + ',';
    }
    return text + "\n};\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp SIZES ICON.svg...\n", argv[0]);
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    const QStringList sizes = QString::fromLatin1(argv[2]).split(QLatin1Char(','));
    QByteArray arrays, rows;
    for (int i = 3; i < argc; ++i) {
        const QString file = QString::fromLocal8Bit(argv[i]);
        QSvgRenderer renderer(file);
        if (!renderer.isValid()) {
            std::fprintf(stderr, "%s: not an SVG picture\n", argv[i]);
            return 1;
        }
        const QString icon = QFileInfo(file).baseName();
        for (const QString& size : sizes) {
            // As the SVG icon engine does: the picture's own shape, fitted in the square.
            const int side = size.toInt();
            const QSize fitted = renderer.defaultSize().scaled(side, side, Qt::KeepAspectRatio);
            QImage image(fitted, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            renderer.render(&painter);
            painter.end();
            QString array = QStringLiteral("%1%2").arg(icon).arg(side);  // pen16
            for (QChar& c : array)
                if (!c.isLetterOrNumber()) c = u'_';
            arrays += pixelArray(array, image);
            rows += QStringLiteral("    {\"%1\", %2, %3, %4, %5},\n")
                        .arg(icon).arg(side).arg(image.width()).arg(image.height()).arg(array).toLatin1();
        }
    }
    QFile out(output);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "%s: cannot write\n", argv[1]);
        return 1;
    }
    out.write("// Made by murava_rasterize_icons from resources/icons at build time.\n"
              "#include \"app/ToolIcons.h\"\n\nnamespace {\n\n" + arrays + "\n}  // namespace\n\n"
              "const ToolIconPixels ToolIconTable[] = {\n" + rows + "};\n"
              "const std::size_t ToolIconCount = std::size(ToolIconTable);\n");
    return out.error() == QFile::NoError ? 0 : 1;
}
