/*
 * Follows a JPEG's marker structure byte by byte to learn whether it arrives at the end-of-image
 * marker. feed drives a state machine and hands each marker code to marker, which picks the next
 * state. All progress lives in the members, so pieces may be split anywhere, even inside a marker
 * or a length, but must be fed in file order. Once the end or a broken structure is reached,
 * further bytes change nothing.
 */
#include "decode/JpegEnd.h"

#include <algorithm>

namespace imaging {

namespace {

constexpr std::uint8_t MarkerPrefix = 0xFF;
constexpr std::uint8_t StartOfImage = 0xD8;
constexpr std::uint8_t EndOfImage = 0xD9;
constexpr std::uint8_t StartOfScan = 0xDA;
constexpr std::uint8_t Stuffed = 0x00;  // FF 00 in coded data is the byte FF
constexpr bool isRestart(std::uint8_t code) { return code >= 0xD0 && code <= 0xD7; }
constexpr bool standsAlone(std::uint8_t code) { return isRestart(code) || code == 0x01 || code == StartOfImage; }

}  // namespace

// A marker's code: the end, one without a segment, or a segment to skip.
void JpegEndScanner::marker(std::uint8_t code) {
    if (code == EndOfImage) {
        state_ = StateEnd;
    } else if (standsAlone(code)) {
        state_ = StateMarker;
    } else {
        // Remembered until the segment has been skipped, when it decides between coded data and
        // another marker.
        scanFollows_ = code == StartOfScan;
        state_ = StateLengthHigh;
    }
}

void JpegEndScanner::feed(const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t b = bytes[i];
        switch (state_) {
        case StateStart: state_ = b == MarkerPrefix ? StateStartMarker : StateBroken; break;
        case StateStartMarker: state_ = b == StartOfImage ? StateMarker : StateBroken; break;
        case StateMarker: state_ = b == MarkerPrefix ? StateMarkerCode : StateBroken; break;
        case StateMarkerCode:
            // A further FF is fill and leaves the state as it is, so FF FF D9 still ends the
            // image.
            if (b != MarkerPrefix) marker(b);
            break;
        case StateLengthHigh:
            length_ = std::size_t{b} << 8;
            state_ = StateLengthLow;
            break;
        case StateLengthLow:
            length_ |= b;
            // The length includes its own two bytes; a smaller value would wrap the subtraction
            // below to a huge skip.
            if (length_ < 2) {
                state_ = StateBroken;
                break;
            }
            // Bytes 00 10 give a length of 16, leaving 14 to skip.
            toSkip_ = length_ - 2;
            state_ = toSkip_ > 0 ? StateSkip : scanFollows_ ? StateEntropy : StateMarker;
            break;
        case StateSkip: {
            // Whole runs of the segment at once.
            const std::size_t run = std::min(toSkip_, count - i);
            toSkip_ -= run;
            // The loop's own increment accounts for the last byte of the run. With 14 to skip and
            // 5 left in this piece, 9 remain for the next call.
            i += run - 1;
            if (toSkip_ == 0) state_ = scanFollows_ ? StateEntropy : StateMarker;
            break;
        }
        case StateEntropy:
            if (b == MarkerPrefix) state_ = StateEntropyFF;
            break;
        case StateEntropyFF:
            // Any other code except a fill FF ends the coded data and is handled as an ordinary
            // marker, which is how tables and further scans are followed.
            if (b == Stuffed || isRestart(b))
                state_ = StateEntropy;
            else if (b != MarkerPrefix)
                marker(b);
            break;
        case StateEnd:
        case StateBroken: return;
        }
    }
}

}  // namespace imaging
