#pragma once

#include <optional>
#include <string>

#include "files/FileMessage.h"
#include "moving/FrameSink.h"

// The INPUTs murava-convert reads every frame of: an animated GIF or WebP
// (more than one frame, or damaged, whatever its name says), and a video by its
// extension or --from video.
enum MovingKind { MovingNone, MovingGif, MovingWebp, MovingVideo };

// `from` as --from gave it, empty when not given.
[[nodiscard]] MovingKind movingKindOf(const std::string& input, const std::string& from);

// Decodes the frames, seeking to `startSeconds` where the form can; a
// failure in the words the window uses, with the file and its cause.
[[nodiscard]] std::optional<FileMessage> decodeMoving(MovingKind kind, const std::string& input, double startSeconds,
                                                      moving::FrameSink& sink);
