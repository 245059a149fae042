#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tape/SnapshotScreen.h"
#include "tape/TapeBlock.h"
#include "tape/TzxFile.h"
#include "tape/TzxReader.h"

// The tape module (murava-spectrum.so, which alone links libspectrum and
// libsndfile): the .tzx and .wav forms of a tape, the .tzx reader and the
// snapshots' screens,
// reached through the one table its entry point returns, looked up by name
// after dlopen. The name carries the version of this interface: a module of
// another build is not mistaken for this one. tape/SpectrumCalls.cpp opens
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

}  // namespace tapemodule
