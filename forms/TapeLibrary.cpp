/*
 * Wraps the libspectrum calls that the tape and snapshot code share: start-up, building a tape
 * from blocks, preparing bytes for reading and writing a tape out. emptyTape starts the library
 * itself, whereas looksCompressed and appendRomBlocks rely on it having been started. A TapeHandle
 * owns its tape; functions taking a raw pointer only borrow it.
 */
#include "forms/TapeLibrary.h"

#include <libspectrum.h>

#include <algorithm>
#include <cstdarg>

namespace tapefile {
namespace {

constexpr libspectrum_dword PauseMilliseconds = 1000;
constexpr libspectrum_dword TstatesPerMillisecond = 3500;  // the 48K's 3.5 MHz clock

// Prints nothing but passes the error back unchanged, so callers still learn of it from the return
// value.
libspectrum_error quiet(libspectrum_error error, const char*, va_list) { return error; }

}  // namespace

bool libspectrumReady() {
    // Runs on the first call only, and a failed start is remembered too, not retried.
    static const bool ready = [] {
        // Set before the start so that complaints from libspectrum_init are silenced as well.
        libspectrum_error_function = quiet;
        return libspectrum_init() == LIBSPECTRUM_ERROR_NONE;
    }();
    return ready;
}

void TapeFree::operator()(libspectrum_tape* tape) const { libspectrum_tape_free(tape); }

TapeHandle emptyTape() { return TapeHandle(libspectrumReady() ? libspectrum_tape_alloc() : nullptr); }

void appendRomBlocks(libspectrum_tape* tape, const tapeblock::Blocks& blocks) {
    for (const tapeblock::Block& bytes : blocks) {
        libspectrum_tape_block* block = libspectrum_tape_block_alloc(LIBSPECTRUM_TAPE_BLOCK_ROM);
        // The block owns its data, which it frees with libspectrum's allocator.
        auto* data = libspectrum_new(libspectrum_byte, bytes.size());
        std::copy(bytes.begin(), bytes.end(), data);
        libspectrum_tape_block_set_data(block, data);
        libspectrum_tape_block_set_data_length(block, bytes.size());
        libspectrum_tape_block_set_pause(block, PauseMilliseconds);
        // The same pause in T-states: 1000 * 3500 = 3500000.
        libspectrum_tape_block_set_pause_tstates(block, PauseMilliseconds * TstatesPerMillisecond);
        // From here the tape owns the block and frees it with itself.
        libspectrum_tape_append_block(tape, block);
    }
}

TapeHandle tapeOfBlocks(const tapeblock::Blocks& blocks) {
    TapeHandle tape = emptyTape();
    if (tape) appendRomBlocks(tape.get(), blocks);
    return tape;
}

std::vector<std::uint8_t> paddedCopy(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> copy(bytes.size() + ReadPadding, 0);
    std::copy(bytes.begin(), bytes.end(), copy.begin());
    return copy;
}

bool looksCompressed(std::span<const std::uint8_t> padded, std::size_t length) {
    libspectrum_id_t type = LIBSPECTRUM_ID_UNKNOWN;
    libspectrum_class_t kind = LIBSPECTRUM_CLASS_UNKNOWN;
    // The raw call judges the bytes as they stand, without unpacking them. The class is asked only
    // once a type is found, and length leaves out the padding.
    return libspectrum_identify_file_raw(&type, nullptr, padded.data(), length) == LIBSPECTRUM_ERROR_NONE &&
           libspectrum_identify_class(&kind, type) == LIBSPECTRUM_ERROR_NONE && kind == LIBSPECTRUM_CLASS_COMPRESSED;
}

std::vector<std::uint8_t> writtenTape(libspectrum_tape* tape, int form) {
    libspectrum_byte* buffer = nullptr;
    std::size_t length = 0;
    if (!tape || libspectrum_tape_write(&buffer, &length, tape, static_cast<libspectrum_id_t>(form)) != LIBSPECTRUM_ERROR_NONE)
        return {};
    // Copied out first, because the buffer is libspectrum's and must go back to its own allocator.
    std::vector<std::uint8_t> bytes(buffer, buffer + length);
    libspectrum_free(buffer);
    return bytes;
}

}  // namespace tapefile
