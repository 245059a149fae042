#pragma once

#include <cstddef>
#include <cstdint>

// Whether an H.264 access unit is one that no other picture refers to: each
// of its slices says so in its NAL header (nal_ref_idc 0, ITU-T H.264
// 7.4.1). Such a packet can be left undecoded when its picture is not
// shown; decoding the rest is unchanged by it.
namespace moving {

// lengthSize: the bytes of each NAL unit's length prefix (1, 2 or 4) in the
// avcC form of mp4, mkv and mov; 0 for the Annex B form of start codes.
bool isUnreferencedH264(const std::uint8_t* data, std::size_t size, int lengthSize);

// The length prefix of the avcC record in a stream's extradata (its first
// byte 1), or 0 when the extradata is not one (Annex B).
int h264LengthSize(const std::uint8_t* extradata, std::size_t size);

}  // namespace moving
