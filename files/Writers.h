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
