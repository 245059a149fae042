// The forms that need libspectrum, where it is not built (the page in the
// browser, whose lists leave these forms out by the table's FormLibspectrum):
// each answers that it cannot, as it does when libspectrum fails.
#include <cerrno>

#include "forms/Snapshot.h"
#include "forms/SpectrumModule.h"
#include "forms/Tzx.h"
#include "forms/Wav.h"

std::string tapemodule::loadSpectrumModule() { return "libspectrum is not part of this build"; }

std::vector<std::uint8_t> tzxBytes(const tapeblock::Blocks&, const TapeLabel&) { return {}; }

std::optional<std::vector<ReadBlock>> tzxBlocks(std::span<const std::uint8_t>) { return std::nullopt; }

SnapshotAttributes attributesOfSnapshot(std::span<const std::uint8_t>, SnapshotForm) { return {SnapshotDamaged}; }

namespace wavfile {

bool writeWav(const tapeblock::Blocks&, int, int, std::size_t& written) {
    written = 0;
    errno = ENOSYS;
    return false;
}

}  // namespace wavfile
