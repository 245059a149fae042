#pragma once

#include <string>

struct Picture;
struct RgbImage;

// What a save writes from: the picture, and the render image as the last
// redraw left it.
struct SaveSource {
    const Picture& picture;
    const RgbImage& renderImage;
};

// Each writes the named file whole or not at all, and says which.
[[nodiscard]] bool saveIndexedFile(const SaveSource& source, const std::string& name);
[[nodiscard]] bool saveAttributeFile(const SaveSource& source, const std::string& name);
[[nodiscard]] bool saveScreenFile(const SaveSource& source, const std::string& name);
[[nodiscard]] bool saveTapeFile(const SaveSource& source, const std::string& name);
[[nodiscard]] bool saveBmpFile(const SaveSource& source, const std::string& name);
[[nodiscard]] bool savePngFile(const SaveSource& source, const std::string& name);
// The picture's attribute bytes as an assembler include and as a C header,
// under a label made from the file's name.
[[nodiscard]] bool saveAssemblerFile(const SaveSource& source, const std::string& name);
[[nodiscard]] bool saveCHeaderFile(const SaveSource& source, const std::string& name);
