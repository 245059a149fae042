#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "forms/Signature.h"

// The one opener of WebP files, for the still import and the animation
// alike: the file read whole (libwebp's demuxer needs it so) up to the end
// its RIFF header states, checked against the file and the limit first;
// then libwebp's demuxer over those bytes (whose frames WebpCanvas composes).
// libwebp's own, declared by <webp/demux.h> where they are used.
struct WebPDemuxer;
struct WebPData;

namespace decode {

// From the file's start. A file that is no WebP by its signature is not a
// picture; one shorter than it says is cut (damaged); trailing bytes are
// not read. maxBytes 0: any size.
[[nodiscard]] std::optional<DecodeFailure> readWebpFile(std::FILE* file, std::uint64_t maxBytes, std::vector<std::uint8_t>& bytes);

struct WebpDemuxCloser {
    void operator()(WebPDemuxer* demux) const;
};
using WebpDemux = std::unique_ptr<WebPDemuxer, WebpDemuxCloser>;
WebpDemux openWebpDemux(const WebPData& data);  // null when damaged

}  // namespace decode

// A still WebP through libwebp. The file is read whole by the one WebP
// opener above, checked against the limits first; the orientation
// comes from its EXIF chunk. A still picture is decoded scaled by libwebp
// when the request allows, by the largest of 1/2, 1/4, 1/8 that keeps the
// upright picture at least its minimum size (as the JPEG DCT reduces), else
// at full size. An animated one gives its first frame composited on a
// canvas that starts transparent. Rows go on as straight RGB or RGBA.
namespace decode {

inline constexpr Signature WebpSignatures[] = {{"RIFF", 0, "WEBP", 8}};  // RIFF, u32 length, WEBP
[[nodiscard]] std::optional<DecodeFailure> decodeWebp(std::FILE* file, const DecodeRequest& request, RowSink& sink);

// The reduction a still WebP of this stored size is decoded with: 1, 2, 4 or 8.
int webpReduction(int width, int height, int orientation, const DecodeRequest& request);

}  // namespace decode
