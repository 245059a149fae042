/*
 * Takes the attribute bytes out of an emulator snapshot. libspectrum parses a padded copy of the
 * input, shownBank picks the RAM page that was on display, and the attributes are copied from it.
 * Each failure returns early with its result and zeroed attributes.
 */
#include "tape/SnapshotScreen.h"

#include <libspectrum.h>

#include <algorithm>
#include <memory>

#include "tape/Libspectrum.h"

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

int shownBank(libspectrum_snap* snap) {
    const bool paged = libspectrum_machine_capabilities(libspectrum_snap_machine(snap)) & LIBSPECTRUM_MACHINE_CAPABILITY_128_MEMORY;
    // Without 128K paging the register is not consulted and bank 5 is taken. On a 128K, 0x18 has
    // the bit and gives bank 7, 0x10 gives bank 5.
    return paged && (libspectrum_snap_out_128_memoryport(snap) & ShadowScreenBit) ? ShadowScreenBank : ScreenBank;
}

}  // namespace

SnapshotAttributes attributesOfSnapshot(std::span<const std::uint8_t> bytes, SnapshotForm form) {
    if (!tapefile::libspectrumReady() || bytes.empty()) return {SnapshotDamaged};
    const std::unique_ptr<libspectrum_snap, SnapFree> snap(libspectrum_snap_alloc());
    const std::vector<std::uint8_t> padded = tapefile::paddedCopy(bytes);
    if (libspectrum_snap_read(snap.get(), padded.data(), bytes.size(), libspectrumId(form), nullptr) != LIBSPECTRUM_ERROR_NONE)
        return {SnapshotDamaged};
    const libspectrum_byte* page = libspectrum_snap_pages(snap.get(), shownBank(snap.get()));
    if (!page) return {SnapshotNoScreen};
    SnapshotAttributes found{SnapshotFound};
    // The page belongs to snap, which is freed on return, so the bytes are copied out.
    std::copy_n(page + zx::AttributeStart, zx::CellCount, found.attributes.begin());
    return found;
}
