#include "convert/MovingInput.h"

#include "decode/AnimatedForm.h"
#include "decode/GifAnimation.h"
#include "decode/VideoFrames.h"
#include "decode/WebpAnimation.h"
#include "files/FileNames.h"
#include "files/FormTable.h"

MovingKind movingKindOf(const std::string& input, const std::string& from) {
    const std::string extension = lowerExtension(input);
    if (from.empty() ? formOfExtension(extension, FormVideo) != nullptr : inputFormNamed(from, FormVideo) != nullptr)
        return MovingVideo;
    const bool picture = from.empty() ? formOfExtension(extension, FormFrame) && isPictureForm(*formOfExtension(extension, FormFrame))
                                      : from == PictureGroupName;
    if (!picture) return MovingNone;
    const decode::AnimatedForm animated = decode::animatedFormOf(input);
    if (animated == decode::AnimatedNone) return MovingNone;
    // One that cannot be counted is read frame by frame too, to be refused as damaged.
    if (decode::animationFrameCount(input) == 1) return MovingNone;
    return animated == decode::AnimatedGif ? MovingGif : MovingWebp;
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
