#pragma once

#include <string>

#include "files/FileIo.h"

struct Picture;
struct RgbImage;

// What a save writes from: the picture, and the render image as the last
// redraw left it.
struct SaveSource {
    const Picture& picture;
    const RgbImage& renderImage;
};

// Each writes the named file whole or not at all, and says which and why.
using SaveFunction = WriteResult (*)(const SaveSource&, const std::string&);
[[nodiscard]] WriteResult saveIndexedFile(const SaveSource& source, const std::string& name);
[[nodiscard]] WriteResult saveAttributeFile(const SaveSource& source, const std::string& name);
[[nodiscard]] WriteResult saveScreenFile(const SaveSource& source, const std::string& name);
[[nodiscard]] WriteResult saveTapeFile(const SaveSource& source, const std::string& name);
[[nodiscard]] WriteResult saveBmpFile(const SaveSource& source, const std::string& name);
[[nodiscard]] WriteResult savePngFile(const SaveSource& source, const std::string& name);
// The picture's attribute bytes as an assembler include and as a C header,
// under a label made from the file's name.
[[nodiscard]] WriteResult saveAssemblerFile(const SaveSource& source, const std::string& name);
[[nodiscard]] WriteResult saveCHeaderFile(const SaveSource& source, const std::string& name);
