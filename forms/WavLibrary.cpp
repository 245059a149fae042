/*
 * Turns a tape into WAV samples as it is written, without holding the whole sound in memory.
 * writeWav opens libsndfile on a FileCursor, writeSamples asks libspectrum for one edge after
 * another, and SampleStream turns each stretch of T-states into samples at one level. The cursor
 * must outlive the SNDFILE, since closing it still writes through the callbacks.
 */
#include "forms/Wav.h"

#include <libspectrum.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>

#include "forms/TapeLibrary.h"

namespace wavfile {
namespace {

constexpr std::uint64_t TstatesPerSecond = 3'500'000;  // the 48K's clock, libspectrum's unit of time
// In unsigned 8-bit samples these levels become 208, 48 and 128, the last being the middle of the
// range.
constexpr short High = 0x5000, Low = -0x5000, Silence = 0;
constexpr int LeadInMilliseconds = 100;
constexpr libspectrum_dword LastEdgeTstates = 2168;  // one pilot pulse after the closing edge

// libsndfile writes through this cursor on a file descriptor: at any offset,
// as its header is written last.
struct FileCursor {
    int fd;
    sf_count_t at = 0, end = 0;
};

sf_count_t lengthOf(void* data) { return static_cast<FileCursor*>(data)->end; }

sf_count_t seekTo(sf_count_t offset, int whence, void* data) {
    auto& file = *static_cast<FileCursor*>(data);
    file.at = offset + (whence == SEEK_CUR ? file.at : whence == SEEK_END ? file.end : 0);
    return file.at;
}

sf_count_t readAt(void* out, sf_count_t count, void* data) {
    auto& file = *static_cast<FileCursor*>(data);
    // pread and pwrite take their offset from the cursor, so the descriptor's own position is
    // neither used nor moved.
    const ssize_t n = ::pread(file.fd, out, static_cast<std::size_t>(count), file.at);
    if (n <= 0) return 0;
    file.at += n;
    return n;
}

sf_count_t writeAt(const void* bytes, sf_count_t count, void* data) {
    auto& file = *static_cast<FileCursor*>(data);
    sf_count_t done = 0;
    // A partial write goes on from where it stopped and an interrupted one is tried again; any
    // other failure leaves the count short, which tells libsndfile.
    while (done < count) {
        const ssize_t n = ::pwrite(file.fd, static_cast<const char*>(bytes) + done, static_cast<std::size_t>(count - done),
                                   file.at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
        file.at += n;
    }
    // Rewriting the header moves the cursor back to the start, so the end may only grow: 44 bytes
    // rewritten in a file of 1000 leave it at 1000.
    file.end = std::max(file.end, file.at);
    return done;
}

sf_count_t tellAt(void* data) { return static_cast<FileCursor*>(data)->at; }

// Samples at a level, handed to libsndfile a buffer at a time; the time is
// kept in T-states so that rounding never adds up.
class SampleStream {
public:
    SampleStream(SNDFILE* file, int rate) : file_(file), rate_(static_cast<std::uint64_t>(rate)) {}

    bool hold(short level, std::uint64_t tstates) {
        tstates_ += tstates;
        // The sample count is worked out from the total time, rounded to the nearest. At 44100 Hz
        // a pulse of 2168 T-states is about 27.3 samples: the first ends at sample 27 and the
        // second at 55, so they get 27 and 28.
        const std::uint64_t until = (tstates_ * rate_ + TstatesPerSecond / 2) / TstatesPerSecond;
        for (; samples_ < until; ++samples_) {
            buffer_[used_++] = level;
            if (used_ == buffer_.size() && !flush()) return false;
        }
        return true;
    }

    bool flush() {
        const auto count = static_cast<sf_count_t>(used_);
        used_ = 0;
        return sf_write_short(file_, buffer_.data(), count) == count;
    }

private:
    SNDFILE* file_;
    std::uint64_t rate_, tstates_ = 0, samples_ = 0;
    std::array<short, 16384> buffer_{};
    std::size_t used_ = 0;
};

// The level after an edge with libspectrum's flags.
short levelAfter(short level, int flags) {
    // No-edge wins over the forced levels, and only an edge without any of these flags flips the
    // level.
    if (flags & LIBSPECTRUM_TAPE_FLAGS_NO_EDGE) return level;
    if (flags & LIBSPECTRUM_TAPE_FLAGS_LEVEL_LOW) return Low;
    if (flags & LIBSPECTRUM_TAPE_FLAGS_LEVEL_HIGH) return High;
    return level == High ? Low : High;
}

bool writeSamples(SNDFILE* file, libspectrum_tape* tape, int rate) {
    SampleStream stream(file, rate);
    if (!stream.hold(Silence, TstatesPerSecond * LeadInMilliseconds / 1000)) return false;
    short level = Low;
    // The end flag is tested only after its edge has been held, so the last stretch of the tape is
    // in the sound too.
    for (int flags = 0; !(flags & LIBSPECTRUM_TAPE_FLAGS_TAPE);) {
        libspectrum_dword tstates = 0;
        if (libspectrum_tape_get_next_edge(&tstates, &flags, tape) != LIBSPECTRUM_ERROR_NONE) return false;
        level = levelAfter(level, flags);
        if (!stream.hold(level, tstates)) return false;
    }
    // The buffer is seldom exactly full at the end; without this flush its remaining samples would
    // be lost.
    return stream.hold(level == High ? Low : High, LastEdgeTstates) && stream.flush();
}

}  // namespace

bool writeWav(const tapeblock::Blocks& blocks, int rate, int fd, std::size_t& written) {
    written = 0;
    const tapefile::TapeHandle tape = tapefile::tapeOfBlocks(blocks);
    if (!tape) return false;
    FileCursor cursor{fd};
    // The callbacks are matched by position: length, seek, read, write, tell.
    SF_VIRTUAL_IO io{lengthOf, seekTo, readAt, writeAt, tellAt};
    SF_INFO info{};
    info.samplerate = std::clamp(rate, MinRate, MaxRate);
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
    errno = 0;
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &cursor);
    if (!file) return false;
    // The clamped rate is used here, so that the samples agree with the rate in the header.
    const bool samples = writeSamples(file, tape.get(), info.samplerate);
    const bool closed = sf_close(file) == 0;
    // Read after sf_close, which may still write.
    written = static_cast<std::size_t>(cursor.end);
    if ((!samples || !closed) && errno == 0) errno = EIO;
    return samples && closed;
}

}  // namespace wavfile
