/*
 * Gets the attribute bytes out of screen, tape and snapshot files and sets them in the picture.
 * Each reader takes the whole file into memory under a size limit, has a parser look for the
 * attributes, and returns either them or a message. The loaders are thin: they pass a reader's
 * result to one helper, the only place here that changes the picture, and it does so only on
 * success.
 */
#include "files/ImportLoaders.h"

#include "files/FileIo.h"
#include "formats/ScreenReader.h"
#include "tape/SnapshotScreen.h"
#include "tape/SpectrumModule.h"
#include "tape/TapeReader.h"

namespace {

// Far more than any tape of a 48K machine holds, or any snapshot.
constexpr std::size_t LargestTape = 16 * 1024 * 1024;
constexpr std::size_t LargestSnapshot = 16 * 1024 * 1024;

FileMessage damagedFile(const std::string& name) { return messageNaming("File format", "damaged file:", name); }
FileMessage noScreenInFile(const std::string& name) { return messageNaming("File format", "no screen in file:", name); }

// A .tzx, like the snapshots, is refused in the words of the field's files;
// a .tap keeps its own.
FileMessage tapeFailure(const TapeAttributes& tape, TapeForm form, const std::string& name) {
    // For a .tzx, a bad checksum and a truncated tape both come out as a damaged file; only a tape
    // without a picture is told apart.
    if (form == TapeFormTzx) return tape.result == TapeNoPicture ? noScreenInFile(name) : damagedFile(name);
    switch (tape.result) {
    case TapeBadChecksum: return messageNaming("File format", "bad checksum on tape:", name);
    case TapeTruncated: return messageNaming("File format", "truncated tape:", name);
    // The caller returns before this on TapeFound; it is listed with TapeNoPicture so that the
    // switch names it too.
    case TapeFound:
    case TapeNoPicture: break;
    }
    return messageNaming("File format", "no attributes or screen on tape:", name);
}

// .tzx tapes and snapshots are read by the tape module: without it, why not.
std::optional<FileMessage> spectrumMissing(const std::string& name) {
    // An empty string means the module is loaded; any other text is the reason it is not, and
    // travels in the message's cause rather than its text.
    const std::string failure = tapemodule::loadSpectrumModule();
    if (failure.empty()) return std::nullopt;
    FileMessage message = messageNaming("File open", "cannot load the tape reader for:", name);
    message.cause = failure;
    return message;
}

// The failure is returned before decodeAttributes runs, and this is what keeps the picture as it
// was when a read goes wrong.
std::optional<FileMessage> load(Picture& picture, const AttributesRead& read) {
    if (!read.attributes) return read.failure;
    decodeAttributes(picture, *read.attributes);
    return std::nullopt;
}

}  // namespace

// One message serves both ways a size can be wrong: it goes to readWholeFile with the 6912-byte
// limit for a file that is too long, and is returned below when the parser turns down the bytes,
// as it does for 6911 of them.
AttributesRead readScreenAttributes(const std::string& name) {
    const FileMessage wrongSize = messageNaming("File size", "not a 6912-byte screen:", name);
    const WholeFileRead file = readWholeFile(name, zx::ScreenSize, wrongSize);
    if (!file.bytes) return {std::nullopt, file.failure};
    if (const auto attributes = attributesOfScreen(*file.bytes)) return {*attributes, {}};
    return {std::nullopt, wrongSize};
}

// The file is read first, so a file that cannot be read is reported as such even when the tape
// module is missing too. A .tap never asks for the module and loads without it; a .tzx must pass
// that check before its bytes are parsed.
AttributesRead readTapeAttributes(const std::string& name, TapeForm form) {
    const WholeFileRead file = readWholeFile(name, LargestTape, messageNaming("File size", "tape too large:", name));
    if (!file.bytes) return {std::nullopt, file.failure};
    if (form == TapeFormTzx)
        if (auto missing = spectrumMissing(name)) return {std::nullopt, *missing};
    const TapeAttributes tape = attributesOfTape(*file.bytes, form);
    if (tape.result == TapeFound) return {tape.attributes, {}};
    return {std::nullopt, tapeFailure(tape, form, name)};
}

// Every snapshot form needs the module, so the check is not conditional as it is for tapes. It has
// to stay between the read and the parse: before the read it would hide a file error, after the
// parse it would come too late.
AttributesRead readSnapshotAttributes(const std::string& name, SnapshotForm form) {
    const WholeFileRead file = readWholeFile(name, LargestSnapshot, messageNaming("File size", "snapshot too large:", name));
    if (!file.bytes) return {std::nullopt, file.failure};
    if (auto missing = spectrumMissing(name)) return {std::nullopt, *missing};
    const SnapshotAttributes snapshot = attributesOfSnapshot(*file.bytes, form);
    switch (snapshot.result) {
    case SnapshotFound: return {snapshot.attributes, {}};
    case SnapshotNoScreen: return {std::nullopt, noScreenInFile(name)};
    // A damaged snapshot takes the return after the switch, which gives the function a result on
    // every path.
    case SnapshotDamaged: break;
    }
    return {std::nullopt, damagedFile(name)};
}

std::optional<FileMessage> loadScreenFile(Picture& picture, const std::string& name) {
    return load(picture, readScreenAttributes(name));
}

std::optional<FileMessage> loadTapeFile(Picture& picture, const std::string& name, TapeForm form) {
    return load(picture, readTapeAttributes(name, form));
}

std::optional<FileMessage> loadSnapshotFile(Picture& picture, const std::string& name, SnapshotForm form) {
    return load(picture, readSnapshotAttributes(name, form));
}
