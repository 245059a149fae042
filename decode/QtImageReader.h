#pragma once

#include <memory>
#include <optional>
#include <string>

#include "decode/DecodeFailure.h"
#include "imaging/Srgb8Image.h"

// Pictures from files, decoded by Qt's image readers: PNG, JPEG, GIF (the
// first frame), BMP, WebP, TIFF. This is the only place that knows Qt's
// image types; callers see the pixels as a Srgb8Image.
namespace imaging {

class DecodedPicture {
public:
    DecodedPicture();
    ~DecodedPicture();
    DecodedPicture(DecodedPicture&&) noexcept;
    DecodedPicture& operator=(DecodedPicture&&) noexcept;

    bool empty() const;
    Srgb8Image pixels() const;  // valid while this object lives

private:
    friend struct PictureDecoder;
    struct Image;
    std::unique_ptr<Image> image_;
};

struct PictureDecode {
    DecodedPicture picture;
    std::optional<DecodeFailure> failure;  // set when picture is empty
};

// The largest picture we decode, in bytes of decoded pixels.
inline constexpr int DecodeLimitMegabytes = 1024;

// Applies the EXIF orientation. A JPEG is decoded by its DCT at 1/2, 1/4 or
// 1/8 of its size when that still gives every cell at least 8 x 8 pixels
// (the at most 7 pixels past a whole multiple of the factor clipped off).
PictureDecode decodePictureFile(const std::string& name);

}  // namespace imaging
