#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "forms/Signature.h"

// The one reader of GIF files, on giflib, record by record: a still import
// takes its first image, an animation every image. It holds the rules of
// the form as browsers show them, once:
// - the logical screen is the picture; an image is clipped to it (a screen
//   that states a side of 0 takes that side from the first image's far edge);
// - an image's own colour map, else the global one, else it is damaged; its
//   transparent index and the indices past the map show nothing;
// - a delay of 0 or 1 hundredth is shown as 10;
// - an interlaced image's rows come in four passes, handed on top to bottom.
// What disposal does to the screen between images is the animation's canvas
// (moving/GifAnimation), the only reader of more than one image.
struct GifFileType;

namespace decode {

struct GifArea {
    int left = 0, top = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

enum GifDisposal {
    GifDisposalNone,        // unspecified or "leave it": the next image draws over this one
    GifDisposalBackground,  // the image's area is cleared to transparent
    GifDisposalPrevious,    // the area is restored to what was under it
};

// What the graphics control extension before an image says of it.
struct GifControl {
    GifDisposal disposal = GifDisposalNone;
    int delay = 10;         // hundredths of a second, as shown
    int transparent = -1;   // colour index, or -1
};

struct GifImage {
    GifArea area;              // on the screen, clipped: possibly empty
    GifControl control;
    std::array<std::uint32_t, 256> colors{};  // 0xAARRGGBB; what shows nothing is 0
    int clearIndex = -1;       // an index that shows nothing, -1 when all 256 are colours
    std::uint64_t storedPixels = 0;  // of the image as stored, before the clip
    bool interlaced = false;
    // What readRows gathers of an interlaced image: a byte a pixel within the screen.
    std::uint64_t gatherBytes() const { return interlaced ? std::uint64_t(area.width) * std::uint64_t(area.height) : 0; }
};

// Receives an image's rows within the screen, top to bottom.
class GifRows {
public:
    virtual ~GifRows() = default;
    // Row y of the screen (image.area.top <= y < its bottom): image.area.width indices.
    virtual void row(int y, const std::uint8_t* indices) = 0;
};

class GifReader {
public:
    // Reads the header and the screen descriptor from the file's current
    // position; the file stays open while the reader lives.
    explicit GifReader(std::FILE* file);
    ~GifReader();
    GifReader(const GifReader&) = delete;
    GifReader& operator=(const GifReader&) = delete;

    // Why the file cannot be read as a GIF; nullopt when it can.
    std::optional<DecodeFailure> failure() const { return failure_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    // Up to the next image's descriptor: true with `image` filled, false at
    // the trailer; a failure when damaged. Its pixels must be read or
    // skipped before the next call.
    std::optional<DecodeFailure> nextImage(GifImage& image, bool& found);
    // The image's rows within the screen. The pixels outside it are decoded
    // too (the data must be read) and dropped.
    std::optional<DecodeFailure> readRows(GifRows& rows);
    // Its data passed over without decoding it.
    std::optional<DecodeFailure> skipRows();

private:
    std::optional<DecodeFailure> readExtension(GifControl& control);
    std::optional<DecodeFailure> readLine(std::uint8_t* line);

    GifFileType* gif_ = nullptr;
    std::optional<DecodeFailure> failure_;
    int screenWidth_ = 0, screenHeight_ = 0;
    bool widthFromImage_ = false, heightFromImage_ = false;
    bool firstImage_ = true;
    // The image last described, as stored.
    GifArea stored_;
    GifArea clipped_;
    bool interlaced_ = false;
    std::vector<std::uint8_t> line_;    // one stored row
    std::unique_ptr<std::uint8_t[]> gather_;  // the clipped rows of an interlaced image
    std::size_t gatherSize_ = 0;
};

}  // namespace decode

// A still GIF: the first image of the one GIF reader above, on the
// logical screen as a browser shows it and as the first frame of its
// animation is: the screen around the image and the image's transparent
// index are transparent, and the image is clipped to the screen. Rows are
// handed on top to bottom as indices into the image's colours (as RGBA when
// the screen around the image needs an index that none is free to be). An
// image whose data ends before its last pixel is damaged.
namespace decode {

inline constexpr Signature GifSignatures[] = {{"GIF87a"}, {"GIF89a"}};
[[nodiscard]] std::optional<DecodeFailure> decodeGif(std::FILE* file, const DecodeRequest& request, RowSink& sink);

}  // namespace decode
