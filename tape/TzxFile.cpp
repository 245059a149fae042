/*
 * Builds a .tzx in libspectrum's memory and returns its bytes. The archive-info block is appended
 * first and the tape's own blocks after it, since the file keeps the order of appending. The tape
 * handle owns what is appended and frees it at the end.
 */
#include "tape/TzxFile.h"

#include <libspectrum.h>

#include <cstring>
#include <utility>

#include "MuravaVersion.h"
#include "tape/Libspectrum.h"

namespace {

// The text kinds of an archive-info block, as the TZX format numbers them.
enum ArchiveText : int {
    ArchiveTitle = 0x00,
    ArchiveAuthor = 0x02,
    ArchiveOrigin = 0x08,
};

// A copy that libspectrum frees with the block.
char* ownedText(const std::string& text) {
    // One byte more than the text, for the terminating zero that memcpy brings along.
    char* copy = libspectrum_new(char, text.size() + 1);
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

libspectrum_tape_block* archiveInfo(const TapeLabel& label) {
    std::vector<std::pair<int, std::string>> texts = {{ArchiveTitle, label.title}};
    if (!label.author.empty()) texts.emplace_back(ArchiveAuthor, label.author);
    texts.emplace_back(ArchiveOrigin, std::string("Murava painter ") + MuravaVersion);  // the program and version
    libspectrum_tape_block* block = libspectrum_tape_block_alloc(LIBSPECTRUM_TAPE_BLOCK_ARCHIVE_INFO);
    // The block takes over both arrays and frees them with libspectrum's own allocator, so they
    // cannot come from new or a vector.
    int* ids = libspectrum_new(int, texts.size());
    char** strings = libspectrum_new(char*, texts.size());
    for (std::size_t k = 0; k < texts.size(); ++k) {
        // ids[k] names the kind of strings[k]; without an author there are two pairs, with one
        // three.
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
