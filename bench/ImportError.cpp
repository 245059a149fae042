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

#include "imaging/CellAverages.h"
#include "imaging/CellBlur.h"
#include "imaging/ConvertPicture.h"
#include "decode/QtImageReader.h"
#include "files/ImportFile.h"

using namespace imaging;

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
    const PictureDecode decoded = decodePictureFile(name);
    if (decoded.failure) return std::nullopt;
    const Srgb8Image image = decoded.picture.pixels();
    if (image.width != zx::Columns || image.height != zx::Rows) return std::nullopt;
    // The picture is exactly the grid: one pixel a cell, matched in display terms.
    ImportOptions options;
    options.fit = FitStretch;
    options.match = MatchDisplay;
    return convertPicture(image, options);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: murava_import_error PHOTO [REMAPPED.png]\n");
        return 2;
    }
    const PictureDecode photo = decodePictureFile(argv[1]);
    if (photo.failure) {
        const FileMessage message = decodeFailureMessage(*photo.failure, argv[1]);
        std::fprintf(stderr, "%s: %s\n", message.title.c_str(), message.text.c_str());
        return 1;
    }
    const Srgb8Image pixels = photo.picture.pixels();
    const CellAverages cells = averageCells(pixels, fitPicture(pixels.width, pixels.height, FitStretch), {});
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
            printErrors(label, cells, convertPicture(pixels, options));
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
