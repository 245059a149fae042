// The forms that need libspectrum, where it is not built (the page in the
// browser, whose lists leave these forms out by the table's FormLibspectrum):
// each answers that it cannot, as it does when libspectrum fails.
#include <cerrno>

#include "tape/SnapshotScreen.h"
#include "tape/SpectrumModule.h"
#include "tape/TzxFile.h"
#include "tape/TzxReader.h"
#include "tape/WavFile.h"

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
