#include "forms/Snapshot.h"

#include <libspectrum.h>

#include <algorithm>
#include <memory>

#include "forms/TapeLibrary.h"

namespace {

constexpr int ScreenBank = 5, ShadowScreenBank = 7;
constexpr libspectrum_byte ShadowScreenBit = 0x08;  // of the 128K's paging register, port 0x7FFD

struct SnapFree {
    void operator()(libspectrum_snap* snap) const { libspectrum_snap_free(snap); }
};

libspectrum_id_t libspectrumId(SnapshotForm form) {
    switch (form) {
    case SnapshotFormSna: return LIBSPECTRUM_ID_SNAPSHOT_SNA;
    case SnapshotFormSzx: return LIBSPECTRUM_ID_SNAPSHOT_SZX;
    case SnapshotFormZ80: break;
    }
    return LIBSPECTRUM_ID_SNAPSHOT_Z80;
}

// The least a file of the form holds: libspectrum (1.5) reads a .z80's
// headers before it checks that the file holds them, and a cut one can send
// it on for ever. A .z80's first header is 30 bytes; where its PC is 0 a
// second one follows, its 16-bit length first. A .sna is its 27-byte header
// and the 48K at least, an .szx its 8-byte header.
constexpr std::size_t Z80Header = 30, Z80PcAt = 6, SnaSize = 27 + 3 * 0x4000, SzxHeader = 8;

bool holdsItsHeaders(std::span<const std::uint8_t> bytes, SnapshotForm form) {
    const auto word = [&](std::size_t at) { return static_cast<std::size_t>(bytes[at] | bytes[at + 1] << 8); };
    switch (form) {
    case SnapshotFormSna: return bytes.size() >= SnaSize;
    case SnapshotFormSzx: return bytes.size() >= SzxHeader;
    case SnapshotFormZ80: break;
    }
    if (bytes.size() < Z80Header) return false;
    if (word(Z80PcAt) != 0) return true;  // version 1
    return bytes.size() >= Z80Header + 2 && bytes.size() >= Z80Header + 2 + word(Z80Header);
}

int shownBank(libspectrum_snap* snap) {
    const bool paged = libspectrum_machine_capabilities(libspectrum_snap_machine(snap)) & LIBSPECTRUM_MACHINE_CAPABILITY_128_MEMORY;
    return paged && (libspectrum_snap_out_128_memoryport(snap) & ShadowScreenBit) ? ShadowScreenBank : ScreenBank;
}

}  // namespace

SnapshotAttributes attributesOfSnapshot(std::span<const std::uint8_t> bytes, SnapshotForm form) {
    if (!tapefile::libspectrumReady() || !holdsItsHeaders(bytes, form)) return {SnapshotDamaged};
    const std::unique_ptr<libspectrum_snap, SnapFree> snap(libspectrum_snap_alloc());
    const std::vector<std::uint8_t> padded = tapefile::paddedCopy(bytes);
    if (tapefile::looksCompressed(padded, bytes.size()) ||
        libspectrum_snap_read(snap.get(), padded.data(), bytes.size(), libspectrumId(form), nullptr) != LIBSPECTRUM_ERROR_NONE)
        return {SnapshotDamaged};
    const libspectrum_byte* page = libspectrum_snap_pages(snap.get(), shownBank(snap.get()));
    if (!page) return {SnapshotNoScreen};
    SnapshotAttributes found{SnapshotFound};
    std::copy_n(page + zx::AttributeStart, zx::CellCount, found.attributes.begin());
    return found;
}
