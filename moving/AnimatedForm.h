#pragma once

#include <string>

// Which picture files move: a GIF or WebP, told by its first bytes in the
// table of signatures the still import reads (forms/PictureForm), with
// more than one frame.
namespace moving {

enum AnimatedForm { AnimatedNone, AnimatedGif, AnimatedWebp };

// A GIF or a WebP by its signature; AnimatedNone for anything else or a file that cannot be read.
AnimatedForm animatedFormOf(const std::string& name);

// The frames of a GIF or WebP, counted without decoding them; 0 when it is
// damaged or neither.
int animationFrameCount(const std::string& name);

}  // namespace moving
