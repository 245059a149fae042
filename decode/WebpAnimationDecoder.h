#pragma once

#include <webp/demux.h>

#include <memory>

// libwebp's animation decoder over a whole file's bytes (which must outlive
// it), composing RGBA frames on the calling thread; null when libwebp takes
// no such animation or has no options for it.
namespace decode {

struct WebpAnimationCloser {
    void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};
using WebpAnimation = std::unique_ptr<WebPAnimDecoder, WebpAnimationCloser>;

inline WebpAnimation openWebpAnimation(const WebPData& data) {
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return nullptr;
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    return WebpAnimation(WebPAnimDecoderNew(&data, &options));
}

}  // namespace decode
