#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The frames' changes of a 128K tape laid into the places that hold them in
// turn: the CODE block below the player, then the banks paged in at 0xC000.
// A place's last two bytes are kept for the BankMark that sends the player on
// to the next; a run that does not fit whole is cut in two there (its second
// part a run of its own with skip 0), and a place with less room than a run
// of one byte left is left so.
namespace banks {

// How far a layout has got: the place being filled and the bytes in it. A
// place past the last one stands for the bytes that do not fit.
struct LayCursor {
    std::size_t place = 0;
    std::size_t used = 0;
};

class BankLayout {
public:
    explicit BankLayout(std::span<const std::size_t> placeSizes);

    // Where the next record would go, and where the stream would end after
    // `stream` laid from `cursor` (without keeping the bytes).
    LayCursor cursor() const { return cursor_; }
    LayCursor measure(LayCursor cursor, std::span<const std::uint8_t> stream) const;
    // Lays `stream` (whole runs and end marks) on from where the last ended.
    void lay(std::span<const std::uint8_t> stream);

    // The bytes of each place (the ones past the last place in the extra one).
    const std::vector<std::vector<std::uint8_t>>& places() const { return places_; }
    // Bytes laid past the places, the room of all the places.
    std::size_t overflow(LayCursor cursor) const;
    std::size_t room() const;

private:
    template <typename Put>
    LayCursor walk(LayCursor cursor, std::span<const std::uint8_t> stream, Put put) const;
    std::size_t usable(std::size_t place) const;

    std::vector<std::size_t> sizes_;
    std::vector<std::vector<std::uint8_t>> places_;
    LayCursor cursor_;
};

}  // namespace banks
