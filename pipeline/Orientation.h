#pragma once

// Where a pixel of the picture as stored lands in the upright picture, for
// each EXIF orientation. The value names where the stored rows and columns
// stand: 1 as stored, 2 mirrored left to right, 3 half a turn, 4 mirrored top
// to bottom, 5 mirrored along the main diagonal, 6 a quarter turn clockwise,
// 7 mirrored along the other diagonal, 8 a quarter turn anticlockwise.
// Anything else reads as 1. The one place these rules are written: the cell
// sums, the preview and the decoders that reduce all read them here.
namespace decode {

struct PixelAt {
    int x = 0;
    int y = 0;
    bool operator==(const PixelAt&) const = default;
};

struct PictureSize {
    int width = 0;
    int height = 0;
    bool operator==(const PictureSize&) const = default;
};

// Orientations 5 to 8 swap the two sides.
constexpr bool swapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

constexpr PictureSize uprightSize(PictureSize stored, int orientation) {
    return swapsSides(orientation) ? PictureSize{stored.height, stored.width} : stored;
}

// Which stored axis runs backwards in the upright picture.
constexpr bool storedColumnsReversed(int orientation) {
    return orientation == 2 || orientation == 3 || orientation == 7 || orientation == 8;
}
constexpr bool storedRowsReversed(int orientation) {
    return orientation == 3 || orientation == 4 || orientation == 6 || orientation == 7;
}

// `at` is a pixel of the stored picture, `stored` its size.
constexpr PixelAt uprightPixel(PixelAt at, PictureSize stored, int orientation) {
    const int x = storedColumnsReversed(orientation) ? stored.width - 1 - at.x : at.x;
    const int y = storedRowsReversed(orientation) ? stored.height - 1 - at.y : at.y;
    return swapsSides(orientation) ? PixelAt{y, x} : PixelAt{x, y};
}

}  // namespace decode
