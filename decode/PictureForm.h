#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// The six picture forms the import reads, told by their signatures alone
// (the name of a file says nothing here).
namespace decode {

enum PictureForm { PicturePng, PictureJpeg, PictureGif, PictureBmp, PictureWebp, PictureTiff };

// The most bytes from the start of a file any signature needs.
inline constexpr std::size_t SignatureBytes = 12;

// `bytes` are the first `count` bytes of a file; nullopt: none of the six.
std::optional<PictureForm> pictureFormOf(const std::uint8_t* bytes, std::size_t count);

}  // namespace decode
