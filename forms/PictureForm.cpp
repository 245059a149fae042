/*
 * Finds a picture's form by comparing its leading bytes with the signatures in the table of forms,
 * whatever the file is called.
 */
#include "forms/PictureForm.h"

namespace decode {

namespace {

// Only SignatureBytes bytes of a file are read, so both parts of a signature must end within them:
// 4 bytes at offset 8 need 12.
constexpr bool signaturesFit() {
    for (const FileForm& form : FileForms)
        for (const Signature& s : form.signatures)
            if (s.at + s.magic.size() > SignatureBytes || s.secondAt + s.second.size() > SignatureBytes) return false;
    return true;
}
static_assert(signaturesFit(), "a signature reaches past SignatureBytes");

}  // namespace

// The first matching row wins, so table order decides between signatures that overlap.
const FileForm* pictureFormOf(const std::uint8_t* bytes, std::size_t count) {
    for (const FileForm& form : FileForms)
        if (signedBy(form.signatures, bytes, count)) return &form;
    return nullptr;
}

FormOfFile pictureFormOfFile(std::FILE* file) {
    std::uint8_t head[SignatureBytes]{};
    if (std::fseek(file, 0, SEEK_SET) != 0) return {nullptr, DecodeCannotRead};
    // A file shorter than the buffer is no error; count keeps its zero padding from passing for
    // file bytes.
    const std::size_t count = std::fread(head, 1, sizeof head, file);
    if (std::ferror(file) || std::fseek(file, 0, SEEK_SET) != 0) return {nullptr, DecodeCannotRead};
    const FileForm* form = pictureFormOf(head, count);
    if (!form) return {nullptr, DecodeNotPicture};
    return {form, std::nullopt};
}

}  // namespace decode
