#include "forms/PictureForm.h"

#include <cstring>

namespace decode {

namespace {

// One row a form: its signature, where it starts, and a second one where
// a form needs two (RIFF's container and WebP's kind).
struct Signature {
    PictureForm form;
    const char* magic;
    std::size_t length;
    std::size_t at;
    const char* second = nullptr;
    std::size_t secondLength = 0;
    std::size_t secondAt = 0;
};

constexpr Signature Signatures[] = {
    {PicturePng, "\x89PNG\r\n\x1A\n", 8, 0},
    {PictureJpeg, "\xFF\xD8\xFF", 3, 0},   // start of image, then a marker
    {PictureGif, "GIF87a", 6, 0},
    {PictureGif, "GIF89a", 6, 0},
    {PictureBmp, "BM", 2, 0},
    {PictureWebp, "RIFF", 4, 0, "WEBP", 4, 8},  // RIFF, u32 length, WEBP
    {PictureTiff, "II*\0", 4, 0},  // little-endian
    {PictureTiff, "MM\0*", 4, 0},  // big-endian
};

bool matches(const std::uint8_t* bytes, std::size_t count, const char* magic, std::size_t length, std::size_t at) {
    return at + length <= count && std::memcmp(bytes + at, magic, length) == 0;
}

}  // namespace

std::optional<PictureForm> pictureFormOf(const std::uint8_t* bytes, std::size_t count) {
    for (const Signature& s : Signatures)
        if (matches(bytes, count, s.magic, s.length, s.at) &&
            (!s.second || matches(bytes, count, s.second, s.secondLength, s.secondAt)))
            return s.form;
    return std::nullopt;
}

FormOfFile pictureFormOfFile(std::FILE* file) {
    std::uint8_t head[SignatureBytes]{};
    if (std::fseek(file, 0, SEEK_SET) != 0) return {std::nullopt, DecodeCannotRead};
    const std::size_t count = std::fread(head, 1, sizeof head, file);
    if (std::ferror(file) || std::fseek(file, 0, SEEK_SET) != 0) return {std::nullopt, DecodeCannotRead};
    const std::optional<PictureForm> form = pictureFormOf(head, count);
    if (!form) return {std::nullopt, DecodeNotPicture};
    return {form, std::nullopt};
}

}  // namespace decode
