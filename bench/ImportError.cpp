// The mean OKLab error per cell of an import, against the cells' exact
// linear-light averages (stretched onto the grid, as ImageMagick's
// -resize 32x24! does):
//   murava_import_error PHOTO [REMAPPED.png]
// prints ours undithered (the per-cell optimum) and dithered, in screen and
// in display terms, and the 32 x 24 picture ImageMagick remapped to the
// display colours, read back as the mixes of those colours.
#include <cmath>
#include <cstdio>
#include <optional>

#include "forms/DecodePicture.h"
#include "forms/ImportFile.h"
#include "imaging/CellAverages.h"
#include "imaging/CellBlur.h"
#include "imaging/ConvertPicture.h"
#include "pipeline/CellSink.h"

using namespace imaging;

namespace sizes {

// Only the size of what a decoder hands on.
struct SizeSink : decode::RowSink {
    int width = 0, height = 0;
    void begin(const decode::PictureShape& shape) override {
        width = shape.width;
        height = shape.height;
    }
    void row(int, const decode::RowSamples&) override {}
};

}  // namespace sizes

namespace {

double meanError(const CellColors& want, const CellColors& shown) {
    double sum = 0;
    for (std::size_t k = 0; k < zx::CellCount; ++k)
        sum += std::sqrt(distanceSquared(oklabFromLinear(want[k]), oklabFromLinear(shown[k])));
    return sum / zx::CellCount;
}

// Per cell, and seen blurred, in screen and in display terms.
void printErrors(const char* label, const CellAverages& cells, const CellIndices& chosen) {
    std::printf("%-38s", label);
    for (bool blur : {false, true})
        for (MatchTerms terms : {MatchScreen, MatchDisplay}) {
            CellColors shown{};
            for (std::size_t k = 0; k < zx::CellCount; ++k) shown[k] = mixColors(terms).linear[chosen[k]];
            std::printf(" %8.4f", blur ? meanError(blurCells(cells.linear), blurCells(shown)) : meanError(cells.linear, shown));
        }
    std::printf("\n");
}

// Each pixel of a 32 x 24 remapped picture as the lowest mix of that display colour.
std::optional<CellIndices> remappedCells(const char* name) {
    sizes::SizeSink size;
    if (decode::decodePictureFile(name, decode::importRequest(), size) || size.width != zx::Columns ||
        size.height != zx::Rows)
        return std::nullopt;
    // The picture is exactly the grid: one pixel a cell, matched in display terms.
    ImportOptions options;
    options.fit = FitStretch;
    options.match = MatchDisplay;
    const PictureCells cells = importedCells(name, options);
    if (!std::holds_alternative<CellIndices>(cells)) return std::nullopt;
    return std::get<CellIndices>(cells);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: murava_import_error PHOTO [REMAPPED.png]\n");
        return 2;
    }
    decode::CellSink sink(FitStretch);
    if (const auto failure = decode::decodePictureFile(argv[1], decode::importRequest(), sink)) {
        const FileMessage message = decodeFailureMessage(*failure, argv[1]);
        std::fprintf(stderr, "%s: %s\n", message.title.c_str(), message.text.c_str());
        return 1;
    }
    const CellAverages cells = sink.averages({});
    std::printf("%-38s %8s %8s %8s %8s\n", "mean OKLab error per cell", "screen", "display", "screen", "display");
    std::printf("%-38s %17s %17s\n", "", "per cell", "seen blurred");
    for (DitherMode dither : {DitherNone, DitherDiffuse}) {
        for (MatchTerms matched : {MatchScreen, MatchDisplay}) {
            ImportOptions options;
            options.fit = FitStretch;
            options.match = matched;
            options.dither = dither;
            char label[64];
            std::snprintf(label, sizeof label, "ours, %s match, %s", matched == MatchScreen ? "screen" : "display",
                          dither == DitherNone ? "plain (optimum)" : "diffused");
            const PictureCells chosen = importedCells(argv[1], options);
            if (!std::holds_alternative<CellIndices>(chosen)) return 1;
            printErrors(label, cells, std::get<CellIndices>(chosen));
        }
    }
    if (argc > 2) {
        const auto theirs = remappedCells(argv[2]);
        if (!theirs) {
            std::fprintf(stderr, "%s: not a 32 x 24 picture\n", argv[2]);
            return 1;
        }
        printErrors("ImageMagick -remap", cells, *theirs);
    }
    return 0;
}
