/*
 * Sorts a file by signature into GIF, WebP or neither, then has the matching counter count its
 * frames, with failures folded into AnimatedNone or 0.
 */
#include "moving/AnimatedForm.h"

#include <cstdio>
#include <memory>

#include "forms/PictureForm.h"
#include "moving/GifAnimation.h"
#include "moving/WebpAnimation.h"

namespace moving {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

AnimatedForm animatedFormOf(const std::string& name) {
    // unique_ptr skips its deleter for null, so a failed open never reaches fclose.
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(name.c_str(), "rb"));
    if (!file) return AnimatedNone;
    const decode::FormOfFile found = decode::pictureFormOfFile(file.get());
    if (!found.form) return AnimatedNone;
    if (found.form->name == "gif") return AnimatedGif;
    if (found.form->name == "webp") return AnimatedWebp;
    return AnimatedNone;
}

// A GIF with a single image gives 1, so only a count above 1 means movement.
int animationFrameCount(const std::string& name) {
    switch (animatedFormOf(name)) {
    case AnimatedGif: return gifFrameCount(name).value_or(0);
    case AnimatedWebp: return webpFrameCount(name).value_or(0);
    case AnimatedNone: break;
    }
    return 0;
}

}  // namespace moving
