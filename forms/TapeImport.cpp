/*
 * Reads attributes off a tape file of either form. The file is read whole and split into blocks by
 * the form's own reader, then attributesOfBlocks looks for the picture, and the outcome becomes
 * attributes or a message. Only the .tzx path needs the tape module; a .tap is read without it.
 */
#include "forms/TapeImport.h"

#include <utility>
#include <vector>

#include "files/FileIo.h"
#include "forms/Atr.h"
#include "forms/Tap.h"
#include "forms/TapeModule.h"
#include "forms/Tzx.h"

namespace {

// Far more than any tape of a 48K machine holds.
constexpr std::size_t LargestTape = 16 * 1024 * 1024;

// Called for results other than TapeFound. For a .tzx, a bad checksum and a truncated tape share
// the "damaged file" message, while a .tap names each.
FileMessage tapeFailure(const TapeAttributes& tape, TapeForm form, const std::string& name) {
    if (form == TapeFormTzx)
        return tape.result == TapeNoPicture ? messageNaming("File format", "no screen in file:", name)
                                            : messageNaming("File format", "damaged file:", name);
    switch (tape.result) {
    case TapeBadChecksum: return messageNaming("File format", "bad checksum on tape:", name);
    case TapeTruncated: return messageNaming("File format", "truncated tape:", name);
    case TapeFound:
    case TapeNoPicture: break;
    }
    return messageNaming("File format", "no attributes or screen on tape:", name);
}

}  // namespace

TapeAttributes attributesOfTape(std::span<const std::uint8_t> bytes, TapeForm form) {
    // A .tap has no header, so an empty one is a tape of no blocks rather than a cut one.
    if (bytes.empty()) return {form == TapeFormTap ? TapeNoPicture : TapeTruncated};  // a .tzx has at least its signature
    std::vector<ReadBlock> blocks;
    if (form == TapeFormTzx) {
        auto read = tzxBlocks(bytes);
        if (!read) return {TapeTruncated};
        blocks = std::move(*read);
    } else {
        auto read = tapBlocks(bytes);
        if (!read) return {TapeTruncated};
        for (tapeblock::Block& block : *read) blocks.push_back({std::move(block), true});
    }
    return attributesOfBlocks(blocks);
}

AttributesRead readTapeAttributes(const std::string& name, TapeForm form) {
    const WholeFileRead file = readWholeFile(name, LargestTape, messageNaming("File size", "tape too large:", name));
    if (!file.bytes) return {std::nullopt, file.failure};
    // Must come before the bytes are split: without the module tzxBlocks returns nullopt, which
    // would be reported as a damaged file.
    if (form == TapeFormTzx)
        if (auto missing = tapemodule::readerMissing(name)) return {std::nullopt, *missing};
    const TapeAttributes tape = attributesOfTape(*file.bytes, form);
    if (tape.result == TapeFound) return {tape.attributes, {}};
    return {std::nullopt, tapeFailure(tape, form, name)};
}

std::optional<FileMessage> loadTapeFile(Picture& picture, const std::string& name, TapeForm form) {
    return loadAttributes(picture, readTapeAttributes(name, form));
}
