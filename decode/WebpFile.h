#pragma once

#include <webp/demux.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "decode/DecodeFailure.h"

// The one opener of WebP files, for the still import and the animation
// alike: the file read whole (libwebp's demuxer needs it so) up to the end
// its RIFF header states, checked against the file and the limit first;
// then libwebp's demuxer and animation decoder over those bytes.
namespace decode {

// From the file's start. A file that is no WebP by its signature is not a
// picture; one shorter than it says is cut (damaged); trailing bytes are
// not read. maxBytes 0: any size.
[[nodiscard]] std::optional<DecodeFailure> readWebpFile(std::FILE* file, std::uint64_t maxBytes, std::vector<std::uint8_t>& bytes);

struct WebpDemuxCloser {
    void operator()(WebPDemuxer* demux) const { WebPDemuxDelete(demux); }
};
using WebpDemux = std::unique_ptr<WebPDemuxer, WebpDemuxCloser>;
WebpDemux openWebpDemux(const WebPData& data);  // null when damaged

// libwebp's animation decoder over the bytes (which must outlive it),
// composing RGBA frames on the calling thread; null when libwebp takes no
// such animation or has no options for it.
struct WebpAnimationCloser {
    void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};
using WebpAnimation = std::unique_ptr<WebPAnimDecoder, WebpAnimationCloser>;
WebpAnimation openWebpAnimation(const WebPData& data);

}  // namespace decode
