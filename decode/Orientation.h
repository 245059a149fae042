#pragma once

// Where a pixel of the picture as stored lands in the upright picture, for
// each EXIF orientation. The value names where the stored rows and columns
// stand: 1 as stored, 2 mirrored left to right, 3 half a turn, 4 mirrored top
// to bottom, 5 mirrored along the main diagonal, 6 a quarter turn clockwise,
// 7 mirrored along the other diagonal, 8 a quarter turn anticlockwise.
// Anything else reads as 1.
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

// `at` is a pixel of the stored picture, `stored` its size.
constexpr PixelAt uprightPixel(PixelAt at, PictureSize stored, int orientation) {
    const int right = stored.width - 1 - at.x;  // the column counted from the other side
    const int bottom = stored.height - 1 - at.y;
    switch (orientation) {
    case 2: return {right, at.y};
    case 3: return {right, bottom};
    case 4: return {at.x, bottom};
    case 5: return {at.y, at.x};
    case 6: return {bottom, at.x};
    case 7: return {bottom, right};
    case 8: return {at.y, right};
    default: return at;
    }
}

}  // namespace decode
