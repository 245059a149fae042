#include <gtest/gtest.h>

#include <vector>

#include "tape/BankLayout.h"
#include "tape/FrameChanges.h"

// How a 128K tape's changes are laid into the CODE block and the banks.
namespace {

using Bytes = std::vector<std::uint8_t>;

// A run of `count` bytes valued 1.. after `skip` cells.
Bytes run(int skip, int count) {
    Bytes bytes = {static_cast<std::uint8_t>(skip), frames::entryFor(count)};
    for (int k = 0; k < count; ++k) bytes.push_back(static_cast<std::uint8_t>(k + 1));
    return bytes;
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

const Bytes NextMark = {0, frames::NextMark}, BankMark = {0, frames::BankMark};

}  // namespace

// Two places of 12 bytes, 10 for runs and 2 kept for the mark to the next.
TEST(BankLayoutTest, RunsFitCutOrMoveOnAtAPlacesEnd) {
    const struct {
        const char* name;
        Bytes stream;
        std::vector<Bytes> places;  // the two places, then what does not fit
        std::size_t overflow;
    } cases[] = {
        {"all in the first", join({run(3, 4), NextMark}), {join({run(3, 4), NextMark}), {}, {}}, 0},
        {"a run cut where the room ends: 3 bytes, then 3 more with skip 0", join({run(1, 3), run(2, 6)}),
         {join({run(1, 3), Bytes{2, frames::entryFor(3), 1, 2, 3}, BankMark}), Bytes{0, frames::entryFor(3), 4, 5, 6}, {}}, 0},
        {"2 bytes left, too few for a run of one: the run moves on whole", join({run(1, 6), run(2, 5)}),
         {join({run(1, 6), BankMark}), run(2, 5), {}}, 0},
        {"no room left: the end mark moves on", join({run(0, 8), NextMark}), {join({run(0, 8), BankMark}), NextMark, {}}, 0},
        {"past the last place", join({run(0, 8), run(0, 8), run(0, 8)}),
         {join({run(0, 8), BankMark}), join({run(0, 8), BankMark}), run(0, 8)}, 10},
    };
    for (const auto& c : cases) {
        const std::size_t sizes[] = {12, 12};
        banks::BankLayout layout(sizes);
        const banks::LayCursor measured = layout.measure({}, c.stream);
        layout.lay(c.stream);
        EXPECT_EQ(layout.cursor().place, measured.place) << c.name;
        EXPECT_EQ(layout.cursor().used, measured.used) << c.name;
        EXPECT_EQ(layout.places(), c.places) << c.name;
        EXPECT_EQ(layout.overflow(layout.cursor()), c.overflow) << c.name;
        EXPECT_EQ(layout.room(), 24u);
    }
}

// Laid in pieces, as the tape writer lays frame after frame, the places are
// those of the whole stream laid at once.
TEST(BankLayoutTest, PiecesLayAsTheWhole) {
    const std::vector<Bytes> pieces = {join({run(0, 7), NextMark}), join({run(5, 2), run(1, 9), NextMark}),
                                       join({run(255, 1), run(0, 4), NextMark})};
    const std::size_t sizes[] = {16, 14, 20};
    banks::BankLayout whole(sizes), inPieces(sizes);
    Bytes all;
    for (const Bytes& piece : pieces) {
        inPieces.lay(piece);
        all.insert(all.end(), piece.begin(), piece.end());
    }
    whole.lay(all);
    EXPECT_EQ(inPieces.places(), whole.places());
    EXPECT_EQ(inPieces.overflow(inPieces.cursor()), 0u);
}
