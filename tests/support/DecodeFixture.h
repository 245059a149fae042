/*
 * Runs a decoder on bytes held in memory and gathers what a test wants to know: the failure, the
 * pixels, the time taken, the text on standard error and the peak memory. The bytes go into a
 * temporary file, the decoder reads it and hands its rows to a sink, and the sink either copies
 * and checks them or drops them. Memory is measured in a forked child, with the dropping sink, so
 * that the copied pixels do not count. It relies on POSIX calls and on Linux's /proc.
 */
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <optional>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "pipeline/DecodeFailure.h"
#include "pipeline/DecodeRequest.h"
#include "pipeline/RowSink.h"

namespace decodetest {

using Bytes = std::vector<std::uint8_t>;
using Rgba = std::array<std::uint8_t, 4>;

// Copies what a decoder hands on, each pixel as straight 8-bit RGBA (16-bit
// samples cut to their high byte), and checks the order of the rows. Shapes
// of more than 4 million pixels are counted but not copied.
class CopySink : public decode::RowSink {
public:
    // Neither the row count nor the order flag is reset here, so a decoder that begins again after
    // handing on rows shows up in begins and, at its next row 0, in rowsInOrder.
    void begin(const decode::PictureShape& s) override {
        ++begins;
        shape = s;
        const std::size_t count = static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height);
        copying = count <= MostPixels;
        pixels.assign(copying ? count : 0, Rgba{});
    }
    void row(int y, const decode::RowSamples& r) override {
        // The number of rows so far is the row expected next: after 0 and 1, a row 3 meets a count
        // of 2 and clears the flag for good.
        if (y != rows) rowsInOrder = false;
        ++rows;
        layout = r.layout;
        // Rows outside the shape have been counted by now but are not stored, so rows can exceed
        // the height.
        if (!copying || y < 0 || y >= shape.height) return;
        for (int x = 0; x < shape.width; ++x) pixels[index(x, y)] = sample(r, x);
    }
    // Only for a picture that was copied: past the pixel limit the vector is empty. The
    // coordinates are not checked.
    Rgba at(int x, int y) const { return pixels[index(x, y)]; }

    int begins = 0;
    int rows = 0;
    bool rowsInOrder = true;
    decode::PictureShape shape;
    decode::SampleLayout layout = decode::SamplesRgb8;
    std::vector<Rgba> pixels;
    bool copying = false;

private:
    static constexpr std::size_t MostPixels = 4'000'000;
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(shape.width) + static_cast<std::size_t>(x);
    }
    // Both pointers view the same samples, and the layout decides which is used; x is scaled by
    // the layout's samples per pixel. Layouts without alpha come out opaque.
    static Rgba sample(const decode::RowSamples& r, int x) {
        const auto* b = static_cast<const std::uint8_t*>(r.samples);
        const auto* w = static_cast<const std::uint16_t*>(r.samples);
        const auto high = [](std::uint16_t v) { return static_cast<std::uint8_t>(v >> 8); };
        const std::size_t i = static_cast<std::size_t>(x);
        switch (r.layout) {
        case decode::SamplesGrey8: return {b[i], b[i], b[i], 255};
        case decode::SamplesGreyAlpha8: return {b[2 * i], b[2 * i], b[2 * i], b[2 * i + 1]};
        case decode::SamplesRgb8: return {b[3 * i], b[3 * i + 1], b[3 * i + 2], 255};
        case decode::SamplesBgr8: return {b[3 * i + 2], b[3 * i + 1], b[3 * i], 255};
        case decode::SamplesRgba8: return {b[4 * i], b[4 * i + 1], b[4 * i + 2], b[4 * i + 3]};
        case decode::SamplesRgbx8: return {b[4 * i], b[4 * i + 1], b[4 * i + 2], 255};
        case decode::SamplesBgrx8: return {b[4 * i + 2], b[4 * i + 1], b[4 * i], 255};
        case decode::SamplesBgra8: return {b[4 * i + 2], b[4 * i + 1], b[4 * i], b[4 * i + 3]};
        case decode::SamplesIndexed8: {
            // An index beyond the palette gives transparent black instead of reading past the
            // table.
            if (b[i] >= r.colorCount) return {};
            // Palette entries hold alpha in the top byte, then red, green and blue: 0x80FF0000
            // becomes {255, 0, 0, 128}.
            const std::uint32_t c = r.colors[b[i]];
            return {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c),
                    static_cast<std::uint8_t>(c >> 24)};
        }
        case decode::SamplesGrey16: return {high(w[i]), high(w[i]), high(w[i]), 255};
        case decode::SamplesGreyAlpha16: return {high(w[2 * i]), high(w[2 * i]), high(w[2 * i]), high(w[2 * i + 1])};
        case decode::SamplesRgb16: return {high(w[3 * i]), high(w[3 * i + 1]), high(w[3 * i + 2]), 255};
        case decode::SamplesRgba16: return {high(w[4 * i]), high(w[4 * i + 1]), high(w[4 * i + 2]), high(w[4 * i + 3])};
        }
        return {};
    }
};

// Bytes as an open file, as the decoders get it.
struct FileCloser {
    // No null check is needed, since unique_ptr does not call its deleter for a null pointer.
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The temporary file vanishes when it is closed. The result is null if none could be made.
inline File fileOf(const Bytes& bytes) {
    File file(std::tmpfile());
    if (file && !bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    // Writing left the position at the end; a decoder starting there would find nothing to read.
    if (file) std::rewind(file.get());
    return file;
}

// Generous limits: a hundred million pixels, a gigabyte for the library.
inline decode::DecodeRequest ordinaryRequest() {
    decode::DecodeRequest request;
    request.maxPixels = 100'000'000;
    request.maxLibraryBytes = 1'000'000'000;
    return request;
}

using Decoder = std::optional<DecodeFailure> (*)(std::FILE*, const decode::DecodeRequest&, decode::RowSink&);

struct Decoded {
    std::optional<DecodeFailure> failure;
    CopySink sink;
    double seconds = 0;
};

inline Decoded decodeBytes(Decoder decoder, const Bytes& bytes, const decode::DecodeRequest& request = ordinaryRequest()) {
    Decoded d;
    const File file = fileOf(bytes);
    // The clock starts after the file is written, so that seconds covers the decoder alone.
    const auto start = std::chrono::steady_clock::now();
    d.failure = decoder(file.get(), request, d.sink);
    d.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return d;
}

// Little-endian numbers appended, as BMP and RIFF headers store them.
inline void put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void put32(Bytes& b, std::uint32_t v) {
    // Low half first, and each half low byte first: 0x11223344 is appended as 44 33 22 11.
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// The first size bytes, as a truncated file would have them; size must not exceed the length of
// bytes.
inline Bytes cut(const Bytes& bytes, std::size_t size) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
}

// What body writes to standard error (file descriptor 2).
inline std::string standardErrorOf(const std::function<void()>& body) {
    // Sends on what was buffered before, so that it does not end up in the capture.
    std::fflush(stderr);
    const File capture(std::tmpfile());
    // Redirecting the descriptor itself, not a C++ stream, also catches what C libraries print.
    // The duplicate remembers where it pointed.
    const int saved = dup(2);
    dup2(fileno(capture.get()), 2);
    body();
    // Must come before the descriptor is restored, or text still buffered would go to the real
    // standard error.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::rewind(capture.get());
    std::string text;
    char buffer[256];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, capture.get())) text.append(buffer, n);
    return text;
}

// A field of /proc/self/status in kilobytes ("VmRSS", "VmHWM").
inline long statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
}

// How many megabytes more than at its start a child process running body
// held resident at its peak (up to 255).
// Takes what a decoder hands on and keeps nothing.
class NullSink : public decode::RowSink {
public:
    void begin(const decode::PictureShape&) override {}
    void row(int, const decode::RowSamples&) override {}
};

// The megabytes a decoder needs at its peak for these bytes.
inline int decodePeakMegabytes(Decoder decoder, const Bytes& bytes, const decode::DecodeRequest& request = ordinaryRequest());

// Compares the child's resident size before body with its high-water mark after: 20480 kB at the
// start and a peak of 51200 kB give 30. Whole megabytes only, rounded down.
inline int peakMegabytesOf(const std::function<void()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        const long start = statusKilobytes("VmRSS");
        body();
        const long grown = (statusKilobytes("VmHWM") - start) / 1024;
        // An exit status carries only 8 bits, hence the clamp to 0 to 255. _exit leaves out the
        // exit handlers and stream flushes inherited from the parent.
        _exit(static_cast<int>(grown < 0 ? 0 : grown > 255 ? 255 : grown));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal counts as 255, so a crash fails a test that sets an upper bound
    // below that.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

// The file is made before the fork, so writing it does not count towards the child's growth. The
// default request stands on the declaration above and may not be repeated here.
inline int decodePeakMegabytes(Decoder decoder, const Bytes& bytes, const decode::DecodeRequest& request) {
    const File file = fileOf(bytes);
    return peakMegabytesOf([&] {
        NullSink sink;
        (void)decoder(file.get(), request, sink);
    });
}

}  // namespace decodetest
