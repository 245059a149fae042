/*
 * Reads the attribute bytes out of screen and tape files and puts them into a picture. The read
 * functions turn a file into an AttributesRead without needing a picture, and the load functions
 * pass that result to one shared helper. The picture is touched only once the attributes are
 * there.
 */
#include "files/ImportLoaders.h"

#include "files/FileIo.h"
#include "formats/ScreenReader.h"
#include "tape/TapeReader.h"

namespace {

// Far more than any tape of a 48K machine holds.
constexpr std::size_t LargestTape = 16 * 1024 * 1024;

// The failure field has meaning only when attributes is empty, so attributes is tested first.
std::optional<FileMessage> load(Picture& picture, const AttributesRead& read) {
    if (!read.attributes) return read.failure;
    decodeAttributes(picture, *read.attributes);
    return std::nullopt;
}

}  // namespace

AttributesRead readScreenAttributes(const std::string& name) {
    // Built before reading because it serves twice: readWholeFile gets it along with the size, and
    // it is returned when attributesOfScreen finds no attributes in the bytes.
    const FileMessage wrongSize = messageNaming("File size", "not a 6912-byte screen:", name);
    const WholeFileRead file = readWholeFile(name, zx::ScreenSize, wrongSize);
    if (!file.bytes) return {std::nullopt, file.failure};
    if (const auto attributes = attributesOfScreen(*file.bytes)) return {*attributes, {}};
    return {std::nullopt, wrongSize};
}

AttributesRead readTapeAttributes(const std::string& name) {
    const WholeFileRead file = readWholeFile(name, LargestTape, messageNaming("File size", "tape too large:", name));
    if (!file.bytes) return {std::nullopt, file.failure};
    const TapeAttributes tape = attributesOfTape(*file.bytes);
    // Each way a tape can fail has its own text; TapeNoPicture leaves the switch for the last
    // return.
    switch (tape.result) {
    case TapeFound: return {tape.attributes, {}};
    case TapeBadChecksum: return {std::nullopt, messageNaming("File format", "bad checksum on tape:", name)};
    case TapeTruncated: return {std::nullopt, messageNaming("File format", "truncated tape:", name)};
    case TapeNoPicture: break;
    }
    return {std::nullopt, messageNaming("File format", "no attributes or screen on tape:", name)};
}

std::optional<FileMessage> loadScreenFile(Picture& picture, const std::string& name) {
    return load(picture, readScreenAttributes(name));
}

std::optional<FileMessage> loadTapeFile(Picture& picture, const std::string& name) {
    return load(picture, readTapeAttributes(name));
}
