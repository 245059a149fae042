// What a reduced decode costs the cells, for JPEG's DCT scaling and for
// libwebp's scaled decode (which averages gamma-encoded values): the mean
// and largest OKLab distance per cell between the cells of the full decode
// and of the reduced one, both averaged in linear light, and how many of the
// 768 cells then get another mix. Also the time of each decode.
//   murava_webp_scale_error [PHOTO...]
// Runs on a 4000 x 3000 plasma-like test photograph, on fine stripes of the
// same size (the worst case for averaging encoded values) and on every PHOTO
// given (read by Qt), each encoded at quality 90 as JPEG and as lossy WebP.
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <webp/decode.h>
#include <webp/encode.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "forms/Webp.h"
#include "imaging/CellAverages.h"
#include "imaging/Match.h"
#include "pipeline/PictureCells.h"

using namespace imaging;

namespace {

constexpr int MinimumWidth = zx::Columns * 8;  // every cell 8 x 8 pixels, as the JPEG reduction keeps
constexpr int MinimumHeight = zx::Rows * 8;

// Octaves of smooth random colour with fine noise on top, as ImageMagick's
// plasma fractal gives.
QImage testPhotograph(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    std::mt19937 random(8);
    std::vector<float> sum(static_cast<std::size_t>(width) * height * 3, 0.5f);
    float amplitude = 0.35f;
    for (int cell = 512; cell >= 2; cell /= 2, amplitude *= 0.55f) {
        const int gw = width / cell + 2, gh = height / cell + 2;
        std::vector<float> grid(static_cast<std::size_t>(gw) * gh * 3);
        for (float& g : grid) g = std::uniform_real_distribution<float>(-1, 1)(random);
        for (int y = 0; y < height; ++y) {
            const int gy = y / cell;
            const float fy = float(y % cell) / float(cell);
            for (int x = 0; x < width; ++x) {
                const int gx = x / cell;
                const float fx = float(x % cell) / float(cell);
                for (int c = 0; c < 3; ++c) {
                    const auto at = [&](int i, int j) { return grid[(static_cast<std::size_t>(j) * gw + i) * 3 + c]; };
                    const float top = at(gx, gy) * (1 - fx) + at(gx + 1, gy) * fx;
                    const float bottom = at(gx, gy + 1) * (1 - fx) + at(gx + 1, gy + 1) * fx;
                    sum[(static_cast<std::size_t>(y) * width + x) * 3 + c] += amplitude * (top * (1 - fy) + bottom * fy);
                }
            }
        }
    }
    std::normal_distribution<float> noise(0, 0.04f);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.scanLine(y);
        for (int x = 0; x < width * 3; ++x) {
            const float v = sum[static_cast<std::size_t>(y) * width * 3 + x] + noise(random);
            row[x] = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
        }
    }
    return image;
}

// High-contrast stripes a few pixels wide over gradients: the worst case
// of averaging gamma-encoded values.
QImage testStripes(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    std::mt19937 random(9);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const bool stripe = (x / 5 + y / 7) % 2 == 0;
            row[3 * x] = static_cast<std::uint8_t>(x * 255 / width);
            row[3 * x + 1] = stripe ? 230 : 20;
            row[3 * x + 2] = static_cast<std::uint8_t>((y * 255 / height + random() % 32) & 0xFF);
        }
    }
    return image;
}

CellAverages cellsOf(const Srgb8Image& image) {
    return decode::averageCells(image, FitStretch, {});
}

CellAverages cellsOf(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    return cellsOf(Srgb8Image{rgb.constBits(), rgb.width(), rgb.height(), rgb.bytesPerLine(), PixelRgb});
}

CellIndices mixesOf(const CellAverages& cells) { return matchAverages(cells, ImportOptions{}); }

struct Cost {
    double mean = 0, largest = 0;
    int otherMix = 0;
};

Cost costOf(const CellAverages& full, const CellAverages& reduced) {
    Cost cost;
    for (std::size_t k = 0; k < zx::CellCount; ++k) {
        const double d = std::sqrt(distanceSquared(oklabFromLinear(full.linear[k]), oklabFromLinear(reduced.linear[k])));
        cost.mean += d / zx::CellCount;
        cost.largest = std::max(cost.largest, d);
    }
    const CellIndices a = mixesOf(full), b = mixesOf(reduced);
    for (std::size_t k = 0; k < zx::CellCount; ++k) cost.otherMix += a[k] != b[k];
    return cost;
}

double secondsOf(const auto& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void printRow(const char* form, int factor, int width, int height, const Cost& cost, double fullSeconds, double seconds) {
    std::printf("%-5s 1/%d  %5d x %-5d %10.5f %10.5f %6d %10.3f %10.3f\n", form, factor, width, height, cost.mean, cost.largest,
                cost.otherMix, fullSeconds, seconds);
}

void jpegCosts(const QImage& photo) {
    QByteArray jpeg;
    QBuffer out(&jpeg);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(90);
    writer.write(photo);
    QImage full;
    const double fullSeconds = secondsOf([&] { full = QImage::fromData(jpeg, "jpeg"); });
    const CellAverages fullCells = cellsOf(full);
    for (int factor : {2, 4, 8}) {
        QBuffer in(&jpeg);
        QImageReader reader(&in, "jpeg");
        // Sizes that the factor divides: the DCT alone scales.
        reader.setClipRect(QRect(0, 0, photo.width() / factor * factor, photo.height() / factor * factor));
        reader.setScaledSize(QSize(photo.width() / factor, photo.height() / factor));
        QImage reduced;
        const double seconds = secondsOf([&] { reduced = reader.read(); });
        printRow("JPEG", factor, reduced.width(), reduced.height(), costOf(fullCells, cellsOf(reduced)), fullSeconds, seconds);
    }
}

// Collects what the WebP decoder hands on, as 8-bit RGB.
class RgbSink : public decode::RowSink {
public:
    void begin(const decode::PictureShape& shape) override {
        width = shape.width;
        height = shape.height;
        rgb.assign(static_cast<std::size_t>(width) * height * 3, 0);
    }
    void row(int y, const decode::RowSamples& row) override {
        const auto* in = static_cast<const std::uint8_t*>(row.samples);
        const int step = row.layout == decode::SamplesRgba8 ? 4 : 3;
        for (int x = 0; x < width; ++x)
            std::copy_n(in + x * step, 3, rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3);
    }
    Srgb8Image image() const { return {rgb.data(), width, height, width * 3, PixelRgb}; }
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

void webpCosts(const QImage& photo) {
    const QImage rgb = photo.convertToFormat(QImage::Format_RGB888);
    std::uint8_t* encoded = nullptr;
    const std::size_t size = WebPEncodeRGB(rgb.constBits(), rgb.width(), rgb.height(), rgb.bytesPerLine(), 90, &encoded);
    std::FILE* file = std::tmpfile();
    std::fwrite(encoded, 1, size, file);
    WebPFree(encoded);
    RgbSink full;
    decode::DecodeRequest request;
    const double fullSeconds = secondsOf([&] { (void)decode::decodeWebp(file, request, full); });
    const CellAverages fullCells = cellsOf(full.image());
    for (int factor : {2, 4, 8}) {
        // The least size that gives this factor.
        request.minimumWidth = photo.width() / factor;
        request.minimumHeight = photo.height() / factor;
        RgbSink reduced;
        const double seconds = secondsOf([&] { (void)decode::decodeWebp(file, request, reduced); });
        printRow("WebP", decode::webpReduction(photo.width(), photo.height(), 1, request), reduced.width, reduced.height,
                 costOf(fullCells, cellsOf(reduced.image())), fullSeconds, seconds);
    }
    std::fclose(file);
}

void report(const char* name, const QImage& photo) {
    std::printf("\n== %s, %d x %d\n", name, photo.width(), photo.height());
    std::printf("%-5s %-4s %-13s %10s %10s %6s %10s %10s\n", "form", "by", "decoded", "mean", "largest", "mixes", "full s",
                "reduced s");
    jpegCosts(photo);
    webpCosts(photo);
    decode::DecodeRequest ours;
    ours.minimumWidth = MinimumWidth;
    ours.minimumHeight = MinimumHeight;
    std::printf("the import reduces a WebP of this size by 1/%d\n", decode::webpReduction(photo.width(), photo.height(), 1, ours));
}

}  // namespace

int main(int argc, char** argv) {
    std::printf("OKLab distance per cell between the full and the reduced decode, both averaged in linear light;\n"
                "mixes: cells whose nearest of the 72 mixes changes\n");
    report("test photograph", testPhotograph(4000, 3000));
    report("test stripes", testStripes(4000, 3000));
    for (int i = 1; i < argc; ++i) {
        const QImage photo(QString::fromLocal8Bit(argv[i]));
        if (photo.isNull()) {
            std::fprintf(stderr, "%s: not a picture Qt reads\n", argv[i]);
            return 1;
        }
        report(argv[i], photo);
    }
    return 0;
}
