#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "pipeline/DecodeFailure.h"

// The six picture forms the import reads, told by their signatures alone
// (the name of a file says nothing here): the one table of signatures,
// which the still decoders and the moving ones (moving/AnimatedForm) read.
namespace decode {

enum PictureForm { PicturePng, PictureJpeg, PictureGif, PictureBmp, PictureWebp, PictureTiff };

// The most bytes from the start of a file any signature needs.
inline constexpr std::size_t SignatureBytes = 12;

// `bytes` are the first `count` bytes of a file; nullopt: none of the six.
std::optional<PictureForm> pictureFormOf(const std::uint8_t* bytes, std::size_t count);

// The form of an open file by its first bytes, which are read from its
// start; the file is left at its start. No form: DecodeNotPicture.
struct FormOfFile {
    std::optional<PictureForm> form;
    std::optional<DecodeFailure> failure;  // when there is no form
};
FormOfFile pictureFormOfFile(std::FILE* file);

}  // namespace decode
