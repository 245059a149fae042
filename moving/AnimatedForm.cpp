/*
 * Tells GIF and WebP files apart by their signature and passes the frame count on from the
 * matching counter.
 */
#include "moving/AnimatedForm.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "moving/GifAnimation.h"
#include "moving/WebpAnimation.h"

namespace moving {

AnimatedForm animatedFormOf(const std::string& name) {
    std::array<char, 12> head{};
    std::ifstream in(name, std::ios::binary);
    // A file shorter than 12 bytes fails this read and counts as neither, whatever it starts with.
    if (!in.read(head.data(), head.size())) return AnimatedNone;
    if (std::equal(head.begin(), head.begin() + 4, "GIF8")) return AnimatedGif;
    // Bytes 4 to 7 hold the RIFF size, so the comparison skips them.
    if (std::equal(head.begin(), head.begin() + 4, "RIFF") && std::equal(head.begin() + 8, head.end(), "WEBP")) return AnimatedWebp;
    return AnimatedNone;
}

int animationFrameCount(const std::string& name) {
    switch (animatedFormOf(name)) {
    case AnimatedGif: return gifFrameCount(name).value_or(0);
    case AnimatedWebp: return webpFrameCount(name).value_or(0);
    case AnimatedNone: break;
    }
    return 0;
}

}  // namespace moving
