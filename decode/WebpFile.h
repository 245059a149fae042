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
// then libwebp's demuxer over those bytes (whose frames WebpCanvas composes).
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

}  // namespace decode
