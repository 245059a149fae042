/*
 * Decodes packed ARGB colours into opacity-weighted linear light, stored by channel and again in
 * pairs for summing.
 */
#include "imaging/PixelReaders.h"

#include <algorithm>

namespace imaging {

IndexedTable indexedTable(const std::uint32_t* colors, int count, const std::uint16_t* linear) {
    IndexedTable t;
    // Entries past count stay zero; those past 256 are ignored.
    for (int i = 0; i < std::min(count, 256); ++i) {
        const std::uint32_t argb = colors[i];
        const std::uint32_t a = argb >> 24;
        const auto k = static_cast<std::size_t>(i);
        t.opacity[k] = a;
        t.red[k] = a * linear[(argb >> 16) & 0xFF];
        t.green[k] = a * linear[(argb >> 8) & 0xFF];
        t.blue[k] = a * linear[argb & 0xFF];
        // Widened before the shift, which 32 bits could not hold.
        t.redGreen[k] = t.red[k] | std::uint64_t{t.green[k]} << 32;
        t.blueOpacity[k] = t.blue[k] | std::uint64_t{t.opacity[k]} << 32;
    }
    return t;
}

}  // namespace imaging
