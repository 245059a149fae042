#include "moving/H264References.h"

namespace moving {

namespace {

// A NAL unit's first byte: forbidden bit, nal_ref_idc (2 bits), nal_unit_type (5 bits).
constexpr int NalTypeMask = 0x1F;
constexpr int NalReferenceShift = 5;
constexpr int SliceNonIdr = 1, SliceIdr = 5;  // the coded slices of a picture

// Folds one NAL unit's header into what is known of the access unit.
struct Verdict {
    bool slices = false;      // any slice seen
    bool referenced = false;  // any slice with nal_ref_idc > 0
    void add(std::uint8_t header) {
        const int type = header & NalTypeMask;
        if (type != SliceNonIdr && type != SliceIdr) return;
        slices = true;
        if (header >> NalReferenceShift & 3 || type == SliceIdr) referenced = true;
    }
    bool unreferenced() const { return slices && !referenced; }
};

}  // namespace

int h264LengthSize(const std::uint8_t* extradata, std::size_t size) {
    // avcC: version 1, profile, compatibility, level, then 6 reserved bits and lengthSizeMinusOne.
    if (!extradata || size < 7 || extradata[0] != 1) return 0;
    return (extradata[4] & 3) + 1;
}

bool isUnreferencedH264(const std::uint8_t* data, std::size_t size, int lengthSize) {
    Verdict verdict;
    if (lengthSize > 0) {
        for (std::size_t at = 0; at + std::size_t(lengthSize) < size;) {
            std::size_t length = 0;
            for (int k = 0; k < lengthSize; ++k) length = length << 8 | data[at + std::size_t(k)];
            at += std::size_t(lengthSize);
            if (length == 0 || length > size - at) return false;  // not what it claims: decode it
            verdict.add(data[at]);
            at += length;
        }
        return verdict.unreferenced();
    }
    // Annex B: each NAL unit after a 00 00 01 start code.
    for (std::size_t at = 0; at + 3 < size; ++at)
        if (data[at] == 0 && data[at + 1] == 0 && data[at + 2] == 1) verdict.add(data[at + 3]);
    return verdict.unreferenced();
}

}  // namespace moving
