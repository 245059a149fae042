/*
 * Turns tape blocks into the bytes of a .tzx and back, with a libspectrum tape as the form in
 * between. Writing puts the archive-info block in front, adds the data blocks after it and
 * serialises the tape; reading parses the bytes and walks the tape with an iterator. The tape
 * handle owns every block appended to it, so nothing here frees a block itself.
 */
#include "forms/Tzx.h"

#include <libspectrum.h>

#include <cstring>
#include <utility>

#include "MuravaVersion.h"
#include "forms/TapeLibrary.h"

namespace {

// The text kinds of an archive-info block, as the TZX format numbers them.
enum ArchiveText : int {
    ArchiveTitle = 0x00,
    ArchiveAuthor = 0x02,
    ArchiveOrigin = 0x08,
};

// A copy that libspectrum frees with the block.
char* ownedText(const std::string& text) {
    char* copy = libspectrum_new(char, text.size() + 1);
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// The ids and the strings are parallel arrays: ids[k] tells the kind of strings[k]. There are two
// entries without an author and three with one.
libspectrum_tape_block* archiveInfo(const TapeLabel& label) {
    std::vector<std::pair<int, std::string>> texts = {{ArchiveTitle, label.title}};
    if (!label.author.empty()) texts.emplace_back(ArchiveAuthor, label.author);
    texts.emplace_back(ArchiveOrigin, std::string("Murava painter ") + MuravaVersion);  // the program and version
    libspectrum_tape_block* block = libspectrum_tape_block_alloc(LIBSPECTRUM_TAPE_BLOCK_ARCHIVE_INFO);
    // Both arrays pass to the block, which frees them with libspectrum's own allocator, so they
    // must come from libspectrum_new and not from a vector.
    int* ids = libspectrum_new(int, texts.size());
    char** strings = libspectrum_new(char*, texts.size());
    for (std::size_t k = 0; k < texts.size(); ++k) {
        ids[k] = texts[k].first;
        strings[k] = ownedText(texts[k].second);
    }
    libspectrum_tape_block_set_count(block, texts.size());
    libspectrum_tape_block_set_ids(block, ids);
    libspectrum_tape_block_set_texts(block, strings);
    return block;
}

}  // namespace

std::vector<std::uint8_t> tzxBytes(const tapeblock::Blocks& blocks, const TapeLabel& label) {
    const tapefile::TapeHandle tape = tapefile::emptyTape();
    if (!tape) return {};
    libspectrum_tape_append_block(tape.get(), archiveInfo(label));
    tapefile::appendRomBlocks(tape.get(), blocks);
    return tapefile::writtenTape(tape.get(), LIBSPECTRUM_ID_TAPE_TZX);
}

namespace {

bool carriesBytes(libspectrum_tape_type type) {
    return type == LIBSPECTRUM_TAPE_BLOCK_ROM || type == LIBSPECTRUM_TAPE_BLOCK_TURBO || type == LIBSPECTRUM_TAPE_BLOCK_PURE_DATA;
}

}  // namespace

std::optional<std::vector<ReadBlock>> tzxBlocks(std::span<const std::uint8_t> bytes) {
    const tapefile::TapeHandle tape = tapefile::emptyTape();
    const std::vector<std::uint8_t> padded = tapefile::paddedCopy(bytes);
    // A null tape stops here before libspectrum can touch it. The length given is that of the
    // unpadded bytes, so the padding is never parsed as tape.
    if (!tape || tapefile::looksCompressed(padded, bytes.size()) ||
        libspectrum_tape_read(tape.get(), padded.data(), bytes.size(), LIBSPECTRUM_ID_TAPE_TZX, nullptr) != LIBSPECTRUM_ERROR_NONE)
        return std::nullopt;
    std::vector<ReadBlock> blocks;
    libspectrum_tape_iterator it;
    for (auto* block = libspectrum_tape_iterator_init(&it, tape.get()); block; block = libspectrum_tape_iterator_next(&it)) {
        const libspectrum_tape_type type = libspectrum_tape_block_type(block);
        // Pauses, group marks, texts and other kinds are passed over without failing the read, so
        // a tape holding only those gives an empty list, not nullopt.
        if (!carriesBytes(type)) continue;
        const libspectrum_byte* data = libspectrum_tape_block_data(block);
        blocks.push_back({tapeblock::Block(data, data + libspectrum_tape_block_data_length(block)), type == LIBSPECTRUM_TAPE_BLOCK_ROM});
    }
    return blocks;
}
