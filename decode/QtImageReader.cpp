#include "decode/QtImageReader.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <array>

#include "decode/JpegEnd.h"
#include "model/ZxScreen.h"

namespace imaging {

struct DecodedPicture::Image {
    QImage image;
    PixelLayout layout;
    QList<QRgb> colors;  // of a palette picture
};

DecodedPicture::DecodedPicture() = default;
DecodedPicture::~DecodedPicture() = default;
DecodedPicture::DecodedPicture(DecodedPicture&&) noexcept = default;
DecodedPicture& DecodedPicture::operator=(DecodedPicture&&) noexcept = default;

bool DecodedPicture::empty() const { return !image_; }

Srgb8Image DecodedPicture::pixels() const {
    if (!image_) return {};
    const QImage& i = image_->image;
    return {i.constBits(), i.width(), i.height(), static_cast<std::ptrdiff_t>(i.bytesPerLine()), image_->layout,
            image_->colors.constData(), static_cast<int>(image_->colors.size())};
}

namespace {

constexpr int MinimumPixelsPerCell = 8;

QString qName(const std::string& name) { return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())); }

PictureDecode failure(DecodeFailure why) { return {{}, why}; }

// The DCT decodes at 1/2, 1/4 or 1/8 of the size. The largest such factor
// that still gives every cell 8 x 8 source pixels whatever the fit, or 1.
int jpegReduction(QSize size, bool quarterTurn) {
    const int needWidth = zx::Columns * MinimumPixelsPerCell;
    const int needHeight = zx::Rows * MinimumPixelsPerCell;
    const int w = quarterTurn ? size.height() : size.width();
    const int h = quarterTurn ? size.width() : size.height();
    for (int factor : {8, 4, 2})
        if (w / factor >= needWidth && h / factor >= needHeight) return factor;
    return 1;
}

// Qt's reader scales exactly in the DCT only when the factor divides the
// size; otherwise it decodes larger and resamples in gamma-encoded values.
// So the few pixels past the last whole multiple (at most 7, right and
// bottom, in the file's own orientation) are clipped off.
void decodeJpegReduced(QImageReader& reader, QSize size, int factor) {
    const QSize whole(size.width() - size.width() % factor, size.height() - size.height() % factor);
    if (whole != size) reader.setClipRect(QRect(QPoint(0, 0), whole));
    reader.setScaledSize(whole / factor);
}

// The whole file read in pieces of this size, so memory stays small.
constexpr qint64 JpegPiece = 64 * 1024;

bool jpegLooksWhole(const QString& name) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) return false;
    JpegEndScanner scanner;
    std::array<char, JpegPiece> piece;
    while (!scanner.reachedEnd()) {
        const qint64 n = file.read(piece.data(), JpegPiece);
        if (n <= 0) break;
        scanner.feed(reinterpret_cast<const std::uint8_t*>(piece.data()), static_cast<std::size_t>(n));
    }
    return scanner.reachedEnd();
}

// The decoded image in a layout the import reads directly, converting only
// the forms it does not.
std::optional<PixelLayout> directLayout(QImage::Format format) {
    switch (format) {
    case QImage::Format_RGB888: return PixelRgb;
    case QImage::Format_RGBX8888: return PixelRgbx;
    case QImage::Format_RGBA8888: return PixelRgba;
    case QImage::Format_Grayscale8: return PixelGrey;
    case QImage::Format_Indexed8: return PixelIndexed;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    case QImage::Format_RGB32: return PixelBgrx;
    case QImage::Format_ARGB32: return PixelBgra;
#endif
    default: return std::nullopt;
    }
}

}  // namespace

struct PictureDecoder {
    static PictureDecode decode(const std::string& name) {
        const QString path = qName(name);
        const QFileInfo info(path);
        if (!info.isFile() || !info.isReadable()) return failure(DecodeCannotRead);
        QImageReader::setAllocationLimit(DecodeLimitMegabytes);
        QImageReader reader(path);
        reader.setAutoTransform(true);
        if (!reader.canRead()) {
            if (reader.error() == QImageReader::FileNotFoundError || reader.error() == QImageReader::DeviceError)
                return failure(DecodeCannotRead);
            return failure(DecodeNotPicture);
        }
        const bool isJpeg = reader.format() == "jpeg";
        QSize size = reader.size();
        if (size.isValid() && isJpeg && reader.supportsOption(QImageIOHandler::ScaledSize)) {
            const bool quarterTurn = reader.transformation() & QImageIOHandler::TransformationRotate90;
            const int factor = jpegReduction(size, quarterTurn);
            if (factor > 1) {
                decodeJpegReduced(reader, size, factor);
                size /= factor;
            }
        }
        if (size.isValid() && qint64(size.width()) * size.height() * 4 > qint64(DecodeLimitMegabytes) * 1024 * 1024)
            return failure(DecodeTooLarge);
        if (isJpeg && !jpegLooksWhole(path)) return failure(DecodeDamaged);
        QImage image = reader.read();
        if (image.isNull()) {
            if (reader.errorString().contains(QStringLiteral("limit"), Qt::CaseInsensitive))
                return failure(DecodeTooLarge);
            return failure(DecodeDamaged);
        }
        DecodedPicture picture = wrap(std::move(image));
        if (picture.empty()) return failure(DecodeTooLarge);
        return {std::move(picture), std::nullopt};
    }

    // Forms read directly stay as they are; the others are converted to the
    // 8-bit form of the same kind, in place where Qt can.
    // Empty when the conversion found no memory.
    static DecodedPicture wrap(QImage image) {
        std::optional<PixelLayout> layout = directLayout(image.format());
        if (!layout) {
            image.convertTo(convertedFormat(image));
            layout = directLayout(image.format());
        }
        DecodedPicture picture;
        if (!layout || image.isNull()) return picture;
        QList<QRgb> colors = *layout == PixelIndexed ? image.colorTable() : QList<QRgb>{};
        picture.image_ = std::make_unique<DecodedPicture::Image>(DecodedPicture::Image{std::move(image), *layout, std::move(colors)});
        return picture;
    }

    static QImage::Format convertedFormat(const QImage& image) {
        switch (image.format()) {
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB: return QImage::Format_Indexed8;
        case QImage::Format_Grayscale16: return QImage::Format_Grayscale8;
        case QImage::Format_RGBX64:
        case QImage::Format_RGBX16FPx4:
        case QImage::Format_RGBX32FPx4: return QImage::Format_RGBX8888;
        default: break;
        }
        return image.hasAlphaChannel() ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
    }
};

PictureDecode decodePictureFile(const std::string& name) { return PictureDecoder::decode(name); }

}  // namespace imaging
