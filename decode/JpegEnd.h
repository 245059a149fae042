#pragma once

#include <cstddef>
#include <cstdint>

// Whether a JPEG file goes on to its end-of-image marker, read a piece at a
// time. libjpeg fills a cut-off JPEG with grey and calls it a success, so a
// truncated file shows only here. The marker segments are walked by their
// lengths, so an end marker inside one (the EXIF thumbnail's) does not count,
// and the entropy-coded data of each scan is skipped by its byte stuffing.
namespace imaging {

class JpegEndScanner {
public:
    void feed(const std::uint8_t* bytes, std::size_t count);
    bool reachedEnd() const { return state_ == StateEnd; }

private:
    enum State {
        StateStart,       // before the start-of-image marker FF D8
        StateStartMarker, // after its FF
        StateMarker,      // expecting FF before a marker
        StateMarkerCode,  // after FF: the marker's code (more FF bytes are fill)
        StateLengthHigh,  // a segment's 16-bit big-endian length, which counts itself
        StateLengthLow,
        StateSkip,        // the rest of a segment
        StateEntropy,     // a scan's coded data
        StateEntropyFF,   // an FF in it: 00 is a stuffed FF, D0..D7 a restart marker
        StateEnd,         // end of image reached
        StateBroken,      // not a JPEG's marker structure
    };
    void marker(std::uint8_t code);

    State state_ = StateStart;
    bool scanFollows_ = false;  // the segment being skipped is a start-of-scan header
    std::size_t length_ = 0;
    std::size_t toSkip_ = 0;
};

}  // namespace imaging
