#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "forms/FormTable.h"
#include "pipeline/DecodeFailure.h"

// The picture form of a file's first bytes: the row of the table of forms
// whose signatures they carry. The still import and the moving pictures
// (moving/AnimatedForm) both tell a picture this way.
namespace decode {

// `bytes` are the first `count` bytes of a file; nullptr: no picture form's.
const FileForm* pictureFormOf(const std::uint8_t* bytes, std::size_t count);

// The form of an open file by its first bytes, which are read from its
// start; the file is left at its start. No form: DecodeNotPicture.
struct FormOfFile {
    const FileForm* form = nullptr;
    std::optional<DecodeFailure> failure;  // when there is no form
};
FormOfFile pictureFormOfFile(std::FILE* file);

}  // namespace decode
