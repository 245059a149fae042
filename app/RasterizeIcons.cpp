// Build-time helper, not installed: renders each tool-bar SVG at the pixel
// sizes the bar asks for, as the SVG icon engine would at run time, so the
// window paints its first tool bar from small PNGs instead of parsing SVGs.
//   murava_rasterize_icons OUTPUT_DIR SIZES ICON.svg...   (SIZES: "16,24,32")
// Writes OUTPUT_DIR/NAME-SIZE.png for every icon and size: the picture fitted
// in a SIZE x SIZE square, in its own proportions.
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR SIZES ICON.svg...\n", argv[0]);
        return 2;
    }
    const QString outputDir = QString::fromLocal8Bit(argv[1]);
    const QStringList sizes = QString::fromLatin1(argv[2]).split(QLatin1Char(','));
    for (int i = 3; i < argc; ++i) {
        const QString file = QString::fromLocal8Bit(argv[i]);
        QSvgRenderer renderer(file);
        if (!renderer.isValid()) {
            std::fprintf(stderr, "%s: not an SVG picture\n", argv[i]);
            return 1;
        }
        for (const QString& size : sizes) {
            // As the SVG icon engine does: the picture's own shape, fitted in the square.
            const int side = size.toInt();
            const QSize fitted = renderer.defaultSize().scaled(side, side, Qt::KeepAspectRatio);
            QImage image(fitted, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            renderer.render(&painter);
            painter.end();
            const QString name = QStringLiteral("%1/%2-%3.png").arg(outputDir, QFileInfo(file).baseName(), size);
            if (!image.save(name, "PNG")) {
                std::fprintf(stderr, "%s: cannot write\n", qPrintable(name));
                return 1;
            }
        }
    }
    return 0;
}
