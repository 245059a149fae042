/*
 * Reads a picture file's bytes first and decodes them into the picture only if that worked.
 */
#include "files/Loaders.h"

#include "files/FileIo.h"
#include "formats/PictureCodec.h"

std::optional<FileMessage> loadIndexedFile(Picture& picture, const std::string& name) {
    const PictureFileRead read = readPictureFile(name);
    if (!read.bytes) return read.failure;
    // Bytes that were read can still be refused, so decodeIndexed must leave the picture alone
    // when it returns false.
    if (!decodeIndexed(picture, *read.bytes)) return messageNaming("File format", "not an indexed picture:", name);
    return std::nullopt;
}

std::optional<FileMessage> loadAttributeFile(Picture& picture, const std::string& name) {
    const PictureFileRead read = readPictureFile(name);
    if (!read.bytes) return read.failure;
    decodeAttributes(picture, *read.bytes);
    return std::nullopt;
}
