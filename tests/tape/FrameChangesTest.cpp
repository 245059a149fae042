/*
 * Checks the encoding of the changes between two 768-cell frames as runs of a skip byte, an entry
 * byte and the changed bytes, closed by an odd end mark. Each test encodes with appendChanges and
 * feeds the result to replay, a small decoder whose screen must end up equal to the target frame.
 * Hand-picked cases pin the exact run headers, a frame without a predecessor pins the longest
 * runs, and chained random frames cover the rest.
 */
#include <gtest/gtest.h>

#include <random>

#include "tape/FrameChanges.h"

// The runs the player reads, checked byte for byte where the rules bite and
// by replaying them for many random changes.
namespace {

using Bytes = std::vector<std::uint8_t>;

// Plays the runs as the player does: skip, then the bytes an even entry
// counts, until an odd entry. Returns the bytes read.
std::size_t replay(const Bytes& runs, CellBytes& screen) {
    // The cell position carries over from run to run, so a skip counts from the cell after the
    // last one written. The checked at() calls throw on a stream that runs past its end or off the
    // screen.
    std::size_t at = 0, cell = 0;
    while (true) {
        cell += runs.at(at);
        const std::uint8_t entry = runs.at(at + 1);
        at += 2;
        if (entry & 1) return at;
        // An even entry is 256 minus twice the count: 254 gives 1 byte, 242 gives 7 and 0 gives
        // 128.
        const int count = (256 - entry) / 2;
        for (int k = 0; k < count; ++k) screen.at(cell++) = runs.at(at++);
    }
}

CellBytes withChanges(const CellBytes& before, std::initializer_list<int> cells) {
    CellBytes after = before;
    // Flipping a bit guarantees a different value whatever the cell held; a cell listed twice
    // would flip back.
    for (const int k : cells) after[k] ^= 0x40;
    return after;
}

struct RunsCase {
    const char* what;
    std::initializer_list<int> changed;
    Bytes heads;  // skip and entry of every run, then the end mark's
};

}  // namespace

TEST(FrameChangesTest, RunsWhereTheRulesBite) {
    CellBytes before{};
    for (int k = 0; k < 768; ++k) before[k] = static_cast<std::uint8_t>(k & 0x3F);
    // A skip byte reaches 255 at most, so cell 256 needs a bridge: skip 255, rewrite unchanged
    // cell 255, then skip 0 to cell 256.
    const RunsCase cases[] = {
        {"nothing", {}, {0, frames::NextMark}},
        {"one cell", {10}, {10, 254, 0, frames::NextMark}},
        {"five apart: one run", {0, 6}, {0, 256 - 14, 0, frames::NextMark}},
        {"six apart: two runs", {0, 7}, {0, 254, 6, 254, 0, frames::NextMark}},
        {"skip of 255", {255}, {255, 254, 0, frames::NextMark}},
        {"skip of 256: bridged", {256}, {255, 254, 0, 254, 0, frames::NextMark}},
        {"the last cell", {767}, {255, 254, 255, 254, 255, 254, 0, frames::NextMark}},
    };
    for (const RunsCase& c : cases) {
        const CellBytes after = withChanges(before, c.changed);
        Bytes runs;
        frames::appendChanges(runs, &before, after, frames::NextMark);
        EXPECT_EQ(runs.size(), frames::changesSize(&before, after)) << c.what;
        Bytes heads;
        for (std::size_t at = 0; at < runs.size();) {
            heads.push_back(runs[at]);
            heads.push_back(runs[at + 1]);
            // An end mark carries no data, so only its two bytes are stepped over.
            at += 2 + (runs[at + 1] & 1 ? 0 : (256 - runs[at + 1]) / 2);
        }
        EXPECT_EQ(heads, c.heads) << c.what;
        CellBytes screen = before;
        EXPECT_EQ(replay(runs, screen), runs.size()) << c.what;
        EXPECT_EQ(screen, after) << c.what;
    }
}

TEST(FrameChangesTest, WholeFrameIsSixRunsOf128) {
    CellBytes after;
    after.fill(0x38);
    Bytes runs;
    frames::appendChanges(runs, nullptr, after, frames::LastMark);
    // 768 cells make six runs of 2 + 128 bytes, plus the two-byte end mark: 782.
    ASSERT_EQ(runs.size(), 6u * 130 + 2);
    for (int run = 0; run < 6; ++run) {
        EXPECT_EQ(runs[run * 130], 0);
        EXPECT_EQ(runs[run * 130 + 1], 0);  // 128 bytes: CopyBlock from its first LDI
    }
    EXPECT_EQ(runs.back(), frames::LastMark);
    CellBytes screen{};
    replay(runs, screen);
    EXPECT_EQ(screen, after);
}

TEST(FrameChangesTest, RandomChangesReplayExactly) {
    std::mt19937 random(42);
    CellBytes before{};
    for (int round = 0; round < 300; ++round) {
        CellBytes after = before;
        const int count = static_cast<int>(random() % 800);
        for (int k = 0; k < count; ++k) after[random() % 768] = static_cast<std::uint8_t>(random());
        Bytes runs = {0xAA};  // appends after what is there
        frames::appendChanges(runs, &before, after, frames::LoopMark);
        ASSERT_EQ(runs.size(), 1 + frames::changesSize(&before, after));
        EXPECT_EQ(runs.back(), frames::LoopMark);
        CellBytes screen = before;
        // The leading 0xAA is dropped because replay reads from index 0.
        const Bytes body(runs.begin() + 1, runs.end());
        replay(body, screen);
        ASSERT_EQ(screen, after) << round;
        before = after;
    }
}
