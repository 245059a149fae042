/*
 * Feeds small hand-built packets to moving::isUnreferencedH264 and the opening bytes of codec
 * records to moving::h264LengthSize. The length size links the two: 4 or 2 is the width of the
 * length in front of each NAL unit, while 0 means that start codes separate the units. The packet
 * table expects true only where there is at least one slice and no slice is referenced; empty,
 * cut-short and slice-free packets expect false.
 */
#include <gtest/gtest.h>

#include <vector>

#include "moving/H264References.h"

// Which H.264 packets no other picture refers to, from their NAL headers.
namespace {

struct PacketCase {
    // Becomes part of the test's name through the generator lambda, so it must be unique and hold
    // only letters, digits and underscores.
    const char* name;
    std::vector<std::uint8_t> bytes;
    int lengthSize;
    bool unreferenced;
};

class H264ReferencesTest : public ::testing::TestWithParam<PacketCase> {};

TEST_P(H264ReferencesTest, ReadsTheSlicesHeaders) {
    const PacketCase& c = GetParam();
    EXPECT_EQ(moving::isUnreferencedH264(c.bytes.data(), c.bytes.size(), c.lengthSize), c.unreferenced);
}

// NAL header bytes: 0x01 a slice with nal_ref_idc 0, 0x21 / 0x41 the same
// referenced, 0x65 an IDR slice, 0x06 an SEI, 0x09 an access unit delimiter.
INSTANTIATE_TEST_SUITE_P(
    Packets, H264ReferencesTest,
    ::testing::Values(PacketCase{"avcc_unreferenced_slice", {0, 0, 0, 2, 0x01, 0xAA}, 4, true},
                      PacketCase{"avcc_referenced_slice", {0, 0, 0, 2, 0x21, 0xAA}, 4, false},
                      PacketCase{"avcc_idr", {0, 0, 0, 2, 0x65, 0xAA}, 4, false},
                      PacketCase{"avcc_sei_only", {0, 0, 0, 2, 0x06, 0xAA}, 4, false},
                      PacketCase{"avcc_sei_then_unreferenced", {0, 0, 0, 1, 0x06, 0, 0, 0, 2, 0x01, 0xAA}, 4, true},
                      PacketCase{"avcc_two_slices_one_referenced", {0, 0, 0, 2, 0x01, 0xAA, 0, 0, 0, 2, 0x41, 0xAA}, 4, false},
                      PacketCase{"avcc_two_byte_lengths", {0, 2, 0x09, 0x10, 0, 2, 0x01, 0xAA}, 2, true},
                      PacketCase{"avcc_length_past_the_end", {0, 0, 0, 9, 0x01, 0xAA}, 4, false},
                      PacketCase{"avcc_empty", {}, 4, false},
                      PacketCase{"annexb_unreferenced", {0, 0, 0, 1, 0x09, 0xF0, 0, 0, 1, 0x01, 0xAA}, 0, true},
                      PacketCase{"annexb_referenced", {0, 0, 1, 0x41, 0xAA}, 0, false},
                      PacketCase{"annexb_no_slice", {0, 0, 1, 0x06, 0xAA}, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(H264ReferencesTest, LengthSizeFromTheAvcRecord) {
    // The low two bits of the fifth byte hold the length size minus one: 0xFF gives 3 + 1 = 4, and
    // 0xFD below gives 1 + 1 = 2.
    const std::uint8_t avcc[] = {1, 0x64, 0, 0x28, 0xFF, 0xE1, 0};
    const std::uint8_t twoBytes[] = {1, 0x64, 0, 0x28, 0xFD, 0xE1, 0};
    // Begins with a start code, not with the record's version byte 1, hence the expected 0.
    const std::uint8_t annexB[] = {0, 0, 0, 1, 0x67, 0x64, 0};
    EXPECT_EQ(moving::h264LengthSize(avcc, sizeof avcc), 4);
    EXPECT_EQ(moving::h264LengthSize(twoBytes, sizeof twoBytes), 2);
    EXPECT_EQ(moving::h264LengthSize(annexB, sizeof annexB), 0);
    EXPECT_EQ(moving::h264LengthSize(nullptr, 0), 0);
}

}  // namespace
