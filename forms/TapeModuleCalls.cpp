// The libspectrum functions of the program's side: each loads the tape
// module on its first call and hands the call on to the module's own
// (forms/TzxLibrary.cpp, WavLibrary.cpp, SnapshotLibrary.cpp), so that
// nothing maps libspectrum or libsndfile until a .tzx, a .wav or a snapshot
// is read or written.
#include <cerrno>

#include "forms/TapeModule.h"
#include "forms/Wav.h"
#include "modules/ModuleLoader.h"

namespace tapemodule {

namespace {

struct Spectrum {
    const SpectrumFunctions* functions = nullptr;  // null when the module cannot be loaded
    std::string failure;
};

// Loaded once and kept: libspectrum is never unloaded.
const Spectrum& spectrum() {
    static const Spectrum loaded = [] {
        const modules::LoadedModule module = modules::loadModule(SpectrumModuleFile, SpectrumEntryName);
        if (!module.entry) return Spectrum{nullptr, module.failure};
        return Spectrum{reinterpret_cast<SpectrumEntry>(module.entry)(), {}};
    }();
    return loaded;
}

}  // namespace

std::string loadSpectrumModule() { return spectrum().failure; }

}  // namespace tapemodule

namespace {

const tapemodule::SpectrumFunctions* functions() { return tapemodule::spectrum().functions; }

}  // namespace

// Without the module nothing is written and nothing read: a caller that words
// its errors asks tapemodule::loadSpectrumModule() why first.
std::vector<std::uint8_t> tzxBytes(const tapeblock::Blocks& blocks, const TapeLabel& label) {
    return functions() ? functions()->tzxBytes(blocks, label) : std::vector<std::uint8_t>{};
}

bool wavfile::writeWav(const tapeblock::Blocks& blocks, int rate, int fd, std::size_t& written) {
    written = 0;
    if (!functions()) return errno = ELIBACC, false;
    return functions()->writeWav(blocks, rate, fd, written);
}

std::optional<std::vector<ReadBlock>> tzxBlocks(std::span<const std::uint8_t> bytes) {
    return functions() ? functions()->tzxBlocks(bytes) : std::nullopt;
}

SnapshotAttributes attributesOfSnapshot(std::span<const std::uint8_t> bytes, SnapshotForm form) {
    return functions() ? functions()->attributesOfSnapshot(bytes, form) : SnapshotAttributes{SnapshotDamaged, {}};
}
