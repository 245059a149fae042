#pragma once

#include <string>

class FileUi;
class Renderer;
struct Picture;

// Opens a file named outside the window, as the painter's command line does.
// The form comes from the name's extension in any letter case: .mrv and .atr
// are read as the Open command reads them, a failure is shown through ui and
// leaves the picture as it was. Returns false, having done nothing, for any
// other extension; the caller decides what those names mean.
[[nodiscard]] bool openNamedFile(FileUi& ui, Picture& picture, Renderer& renderer, const std::string& name);
