#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "files/FileIo.h"
#include "files/FileMessage.h"
#include "forms/Snapshot.h"
#include "forms/Tzx.h"
#include "tape/TapeBlock.h"

// The tape module (murava-spectrum.so, which alone links libspectrum and
// libsndfile): the .tzx and .wav forms of a tape, the .tzx reader and the
// snapshots' screens,
// reached through the one table its entry point returns, looked up by name
// after dlopen. The name carries the version of this interface: a module of
// another build is not mistaken for this one. forms/TapeModuleCalls.cpp opens
// it on the first .tzx, .wav or snapshot read or written and hands each call on.
namespace tapemodule {

inline constexpr char SpectrumModuleFile[] = "murava-spectrum.so";
inline constexpr char SpectrumEntryName[] = "muravaSpectrum1";

struct SpectrumFunctions {
    std::vector<std::uint8_t> (*tzxBytes)(const tapeblock::Blocks& blocks, const TapeLabel& label);
    bool (*writeWav)(const tapeblock::Blocks& blocks, int rate, int fd, std::size_t& written);
    std::optional<std::vector<ReadBlock>> (*tzxBlocks)(std::span<const std::uint8_t> bytes);
    SnapshotAttributes (*attributesOfSnapshot)(std::span<const std::uint8_t> bytes, SnapshotForm form);
};

using SpectrumEntry = const SpectrumFunctions* (*)();

// Loads the module now, as the first tape would (once a process). Empty
// when it is loaded, else why not, naming the file.
std::string loadSpectrumModule();

// `otherwise` when the module is loaded (a writer whose bytes are missing
// for another cause), else the write result that says why it is not.
inline WriteResult moduleMissing(WriteResult otherwise) {
    std::string failure = loadSpectrumModule();
    if (failure.empty()) return otherwise;
    return {WriteModuleMissing, std::move(failure)};
}
// Nothing when the module is loaded, else the message that names the file
// a reader could not read without it, and why.
inline std::optional<FileMessage> readerMissing(const std::string& name) {
    std::string failure = loadSpectrumModule();
    if (failure.empty()) return std::nullopt;
    FileMessage message = messageNaming("File open", "cannot load the tape reader for:", name);
    message.cause = std::move(failure);
    return message;
}

}  // namespace tapemodule
