/*
 * Decides whether an input is read frame by frame and sends it to the decoder of its kind. Video
 * is settled by the form given or the extension alone, while a GIF or WebP must also show itself
 * animated when the file is probed. decodeMoving takes the kind that movingKindOf found and words
 * a decoder's failure as a message about the file.
 */
#include "convert/MovingInput.h"

#include "files/FileNames.h"
#include "forms/FormTable.h"
#include "forms/ImportFile.h"
#include "moving/AnimatedForm.h"
#include "moving/GifAnimation.h"
#include "moving/VideoFrames.h"
#include "moving/WebpAnimation.h"

MovingKind movingKindOf(const std::string& input, const std::string& from) {
    const std::string extension = lowerExtension(input);
    if (from.empty() ? formOfExtension(extension, FormVideo) != nullptr : inputFormNamed(from, FormVideo) != nullptr)
        return MovingVideo;
    // With a form given, only the group name lets the file be probed; without one, the extension
    // must belong to a picture form usable as a frame.
    const bool picture = from.empty() ? formOfExtension(extension, FormFrame) && isPictureForm(*formOfExtension(extension, FormFrame))
                                      : from == PictureGroupName;
    if (!picture) return MovingNone;
    const moving::AnimatedForm animated = moving::animatedFormOf(input);
    if (animated == moving::AnimatedNone) return MovingNone;
    // One that cannot be counted is read frame by frame too, to be refused as damaged.
    if (moving::animationFrameCount(input) == 1) return MovingNone;
    return animated == moving::AnimatedGif ? MovingGif : MovingWebp;
}

namespace {

std::optional<DecodeFailure> decodeAnimation(MovingKind kind, const std::string& input, moving::FrameSink& sink) {
    switch (kind) {
    case MovingGif: return moving::decodeGifAnimation(input, sink);
    case MovingWebp: return moving::decodeWebpAnimation(input, sink);
    case MovingVideo:
    case MovingNone: break;
    }
    // decodeMoving handles video before calling here, so in practice only MovingNone ends as not a
    // picture.
    return DecodeNotPicture;
}

}  // namespace

std::optional<FileMessage> decodeMoving(MovingKind kind, const std::string& input, double startSeconds, moving::FrameSink& sink) {
    if (kind == MovingVideo) {
        moving::VideoCounts counts;
        // The counts are filled while decoding and read only after a failure, to tell its cause.
        const auto failure = moving::decodeVideoFrames(input, startSeconds, sink, &counts);
        if (!failure) return std::nullopt;
        return videoFailureMessage(*failure, input, moving::videoFaultCause(counts));
    }
    if (const auto failure = decodeAnimation(kind, input, sink)) return decodeFailureMessage(*failure, input);
    return std::nullopt;
}
