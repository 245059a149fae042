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

int shownBank(libspectrum_snap* snap) {
    const bool paged = libspectrum_machine_capabilities(libspectrum_snap_machine(snap)) & LIBSPECTRUM_MACHINE_CAPABILITY_128_MEMORY;
    return paged && (libspectrum_snap_out_128_memoryport(snap) & ShadowScreenBit) ? ShadowScreenBank : ScreenBank;
}

}  // namespace

SnapshotAttributes attributesOfSnapshot(std::span<const std::uint8_t> bytes, const std::string& name) {
    if (!tapefile::libspectrumReady() || bytes.empty()) return {SnapshotDamaged};
    const std::unique_ptr<libspectrum_snap, SnapFree> snap(libspectrum_snap_alloc());
    const std::vector<std::uint8_t> padded = tapefile::paddedCopy(bytes);
    if (libspectrum_snap_read(snap.get(), padded.data(), bytes.size(), LIBSPECTRUM_ID_UNKNOWN, name.c_str()) != LIBSPECTRUM_ERROR_NONE)
        return {SnapshotDamaged};
    const libspectrum_byte* page = libspectrum_snap_pages(snap.get(), shownBank(snap.get()));
    if (!page) return {SnapshotNoScreen};
    SnapshotAttributes found{SnapshotFound};
    std::copy_n(page + zx::AttributeStart, zx::CellCount, found.attributes.begin());
    return found;
}
