/*
 * Turns a named snapshot file into attributes or a worded message. The whole file is read first,
 * then the tape module is checked, and only then do the bytes go to attributesOfSnapshot, whose
 * result picks the answer.
 */
#include "forms/Snapshot.h"

#include "files/FileIo.h"
#include "forms/Atr.h"
#include "forms/TapeModule.h"

namespace {

// Far more than any snapshot holds.
constexpr std::size_t LargestSnapshot = 16 * 1024 * 1024;

}  // namespace

AttributesRead readSnapshotAttributes(const std::string& name, SnapshotForm form) {
    const WholeFileRead file = readWholeFile(name, LargestSnapshot, messageNaming("File size", "snapshot too large:", name));
    if (!file.bytes) return {std::nullopt, file.failure};
    // Asked before decoding because attributesOfSnapshot answers SnapshotDamaged when the module
    // is not loaded, and a sound file would then be reported as damaged.
    if (auto missing = tapemodule::readerMissing(name)) return {std::nullopt, *missing};
    const SnapshotAttributes snapshot = attributesOfSnapshot(*file.bytes, form);
    switch (snapshot.result) {
    case SnapshotFound: return {snapshot.attributes, {}};
    case SnapshotNoScreen: return {std::nullopt, messageNaming("File format", "no screen in file:", name)};
    case SnapshotDamaged: break;
    }
    return {std::nullopt, messageNaming("File format", "damaged file:", name)};
}

std::optional<FileMessage> loadSnapshotFile(Picture& picture, const std::string& name, SnapshotForm form) {
    return loadAttributes(picture, readSnapshotAttributes(name, form));
}
