#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string_view>

#include "pipeline/DecodeFailure.h"
#include "pipeline/DecodeRequest.h"
#include "pipeline/RowSink.h"

// How a picture form is told and read. A picture is told by its signature
// alone (the name of a file says nothing here); each picture form's file
// holds its signatures and its reader, and its row of the table of forms
// points to both.
namespace decode {

// Bytes at an offset from the start of the file, and a second stretch where
// one is not enough (RIFF's container, then WebP's kind).
struct Signature {
    std::string_view magic;
    std::size_t at = 0;
    std::string_view second = {};
    std::size_t secondAt = 0;
};

// The most bytes from the start of a file any signature needs.
inline constexpr std::size_t SignatureBytes = 12;

constexpr bool signedBy(std::span<const Signature> signatures, const std::uint8_t* bytes, std::size_t count) {
    const auto holds = [&](std::string_view magic, std::size_t at) {
        if (at + magic.size() > count) return false;
        for (std::size_t k = 0; k < magic.size(); ++k)
            if (bytes[at + k] != static_cast<std::uint8_t>(magic[k])) return false;
        return true;
    };
    for (const Signature& s : signatures)
        if (holds(s.magic, s.at) && holds(s.second, s.secondAt)) return true;
    return false;
}

// Every picture form's reader has this shape (pipeline/DecodeRequest.h says
// what it does).
using Decoder = std::optional<DecodeFailure> (*)(std::FILE* file, const DecodeRequest& request, RowSink& sink);

}  // namespace decode
