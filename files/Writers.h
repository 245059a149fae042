#pragma once

#include <string>

#include "files/FileIo.h"
#include "tape/TapeBlock.h"
#include "tape/TzxFile.h"
#include "tape/WavFile.h"

struct Picture;
struct RgbImage;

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

// Each tape form's writer of a tape's blocks: the picture tape and the
// animation tapes alike.
using TapeWriter = WriteResult (*)(const tapeblock::Blocks&, const std::string&, const TapeOptions&);
[[nodiscard]] WriteResult writeTapFile(const tapeblock::Blocks& blocks, const std::string& name, const TapeOptions& options);
[[nodiscard]] WriteResult writeTzxFile(const tapeblock::Blocks& blocks, const std::string& name, const TapeOptions& options);
[[nodiscard]] WriteResult writeWavFile(const tapeblock::Blocks& blocks, const std::string& name, const TapeOptions& options);

// The picture tape (tape/PictureTape) in a tape form.
template <TapeWriter write>
[[nodiscard]] WriteResult savePictureTape(const SaveSource& source, const std::string& name);

// Each writes the named file whole or not at all, and says which and why.
using SaveFunction = WriteResult (*)(const SaveSource&, const std::string&);
[[nodiscard]] WriteResult saveIndexedFile(const SaveSource& source, const std::string& name);
[[nodiscard]] WriteResult saveAttributeFile(const SaveSource& source, const std::string& name);
[[nodiscard]] WriteResult saveScreenFile(const SaveSource& source, const std::string& name);
inline constexpr auto saveTapeFile = savePictureTape<writeTapFile>;
inline constexpr auto saveTzxFile = savePictureTape<writeTzxFile>;
inline constexpr auto saveWavFile = savePictureTape<writeWavFile>;
[[nodiscard]] WriteResult saveBmpFile(const SaveSource& source, const std::string& name);
[[nodiscard]] WriteResult savePngFile(const SaveSource& source, const std::string& name);
// The picture's attribute bytes as an assembler include and as a C header,
// under a label made from the file's name.
[[nodiscard]] WriteResult saveAssemblerFile(const SaveSource& source, const std::string& name);
[[nodiscard]] WriteResult saveCHeaderFile(const SaveSource& source, const std::string& name);
