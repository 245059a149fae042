#include "convert/MovingInput.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "decode/GifAnimation.h"
#include "decode/VideoFrames.h"
#include "decode/WebpAnimation.h"
#include "files/FileNames.h"
#include "files/FormTable.h"

namespace {

bool isVideoExtension(std::string_view extension) {
    std::string_view rest = VideoExtensions;
    while (!rest.empty()) {
        const std::size_t space = rest.find(' ');
        if (rest.substr(0, space) == extension) return true;
        rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
    }
    return false;
}

// What the file's first bytes say: "GIF8", or "RIFF" size "WEBP".
MovingKind signatureOf(const std::string& input) {
    std::array<char, 12> head{};
    std::ifstream in(input, std::ios::binary);
    if (!in.read(head.data(), head.size())) return MovingNone;
    if (std::equal(head.begin(), head.begin() + 4, "GIF8")) return MovingGif;
    if (std::equal(head.begin(), head.begin() + 4, "RIFF") && std::equal(head.begin() + 8, head.end(), "WEBP")) return MovingWebp;
    return MovingNone;
}

}  // namespace

MovingKind movingKindOf(const std::string& input, const std::string& from) {
    const std::string extension = lowerExtension(input);
    if (from == VideoFormName || (from.empty() && isVideoExtension(extension))) return MovingVideo;
    const bool picture = from.empty() ? formOfExtension(extension, FormFrame) && isPictureForm(*formOfExtension(extension, FormFrame))
                                      : from == PictureGroupName;
    if (!picture) return MovingNone;
    switch (signatureOf(input)) {
    // One that cannot be surveyed is read frame by frame too, to be refused as damaged.
    case MovingGif: return decode::gifFrameCount(input).value_or(2) > 1 ? MovingGif : MovingNone;
    case MovingWebp: return decode::webpFrameCount(input).value_or(2) > 1 ? MovingWebp : MovingNone;
    default: return MovingNone;
    }
}

std::optional<DecodeFailure> decodeMoving(MovingKind kind, const std::string& input, double startSeconds, decode::FrameSink& sink) {
    switch (kind) {
    case MovingGif: return decode::decodeGifAnimation(input, sink);
    case MovingWebp: return decode::decodeWebpAnimation(input, sink);
    case MovingVideo: return decode::decodeVideoFrames(input, startSeconds, sink);
    case MovingNone: break;
    }
    return DecodeNotPicture;
}
