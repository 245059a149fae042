/*
 * Turns the blocks into a libspectrum tape and writes that as .tap.
 */
#include "tape/TapFile.h"

#include <libspectrum.h>

#include "tape/Libspectrum.h"

std::vector<std::uint8_t> tapBytes(const tapeblock::Blocks& blocks) {
    return tapefile::writtenTape(tapefile::tapeOfBlocks(blocks).get(), LIBSPECTRUM_ID_TAPE_TAP);
}
