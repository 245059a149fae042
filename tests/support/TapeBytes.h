#pragma once

// Tape and screen bytes made by hand: ROM blocks, their headers, and the
// attributes of every palette mix at the end of a screen or attribute file.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "model/Palette.h"
#include "model/ZxScreen.h"
#include "support/TempDir.h"
#include "tape/TapeBlock.h"

// One ROM block: length, flag, payload, XOR check byte.
inline Bytes tapeBlock(std::uint8_t flag, const Bytes& payload) {
    Bytes block{static_cast<std::uint8_t>((payload.size() + 2) & 0xFF), static_cast<std::uint8_t>((payload.size() + 2) >> 8), flag};
    block.insert(block.end(), payload.begin(), payload.end());
    block.push_back(tapeblock::checksum({block.data() + 2, payload.size() + 1}));
    return block;
}

// A 17-byte header: type, name "pic", data length, start, parameter 2.
inline Bytes headerPayload(std::uint8_t type, std::size_t length, std::uint16_t start) {
    Bytes h{type, 'p', 'i', 'c', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    for (std::size_t v : {length, std::size_t(start), std::size_t(32768)}) {
        h.push_back(static_cast<std::uint8_t>(v & 0xFF));
        h.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    return h;
}

inline Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

inline Bytes attributeRamp(std::size_t size) {
    Bytes b(size, 0x00);
    for (std::size_t k = 0; k < zx::CellCount; ++k) b[size - zx::CellCount + k] = palette::attributeOf(static_cast<int>(k % 72));
    return b;
}
