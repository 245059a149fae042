// The forms our modules read and write, where no module is built (the page
// in the browser): each answers that it cannot, as it does when its module
// cannot be loaded. The page's lists leave the libspectrum forms out by the
// table's FormLibspectrum, and it decodes pictures itself.
#include <cerrno>

#include "forms/Snapshot.h"
#include "forms/TapeModule.h"
#include "forms/Tiff.h"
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

std::string decode::loadTiffReader() { return "no module is part of this build"; }

std::optional<DecodeFailure> decode::decodeTiff(std::FILE*, const DecodeRequest&, RowSink&) { return DecodeNoReader; }
