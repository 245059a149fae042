#pragma once

#include <optional>
#include <string>

#include "files/FileIo.h"
#include "files/FileMessage.h"
#include "tape/PictureTape.h"
#include "tape/TapeBlock.h"

struct Picture;
struct RgbImage;

// The shapes of a form's functions, which its row in the table of forms
// (forms/FormTable.h) points to.

// Reads the whole file before it touches the picture; on failure the
// picture is as it was and the message says why. The caller redraws.
using LoadFunction = std::optional<FileMessage> (*)(Picture&, const std::string&);

// The attribute bytes of a screen, tape or snapshot file, or the message that says why not.
struct AttributesRead {
    std::optional<CellBytes> attributes;
    FileMessage failure;
};

// What a .tzx says of itself in its archive-info block.
struct TapeLabel {
    std::string title;   // empty: the file's name without folder and extension
    std::string author;  // empty: none
};

// The samples a second of a tape's sound (.wav).
namespace wavfile {
inline constexpr int MinRate = 8000, DefaultRate = 44100, MaxRate = 192000;
}

// What a tape form is written with besides its blocks: the .tzx's label
// (its title, when empty, the file's name without folder and extension) and
// the .wav's samples a second.
struct TapeOptions {
    TapeLabel label;
    int rate = wavfile::DefaultRate;
};

// What a save writes from: the picture, the render image as the last
// redraw left it, and what a tape form is written with.
struct SaveSource {
    const Picture& picture;
    const RgbImage& renderImage;
    TapeOptions tape = {};
};

// Writes the named file whole or not at all, and says which and why.
using SaveFunction = WriteResult (*)(const SaveSource&, const std::string&);

// A tape form's writer of a tape's blocks: the picture tape and the
// animation tapes alike.
using TapeWriter = WriteResult (*)(const tapeblock::Blocks&, const std::string&, const TapeOptions&);

// The picture tape (tape/PictureTape) in a tape form.
template <TapeWriter write>
[[nodiscard]] WriteResult savePictureTape(const SaveSource& source, const std::string& name) {
    return write(pictureTape(source.picture), name, source.tape);
}
