#pragma once

#include <array>
#include <optional>
#include <string>

#include "commands/FileCommands.h"
#include "forms/ImportFile.h"
#include "imaging/ReducedCopy.h"
#include "imaging/Srgb8Image.h"

// How a decoded picture becomes cells: the window shows its choices and a
// preview, the tests answer at once.
class ConversionUi {
public:
    virtual ~ConversionUi() = default;
    // Sets options to what was chosen for the picture; false when the user
    // cancels. The import then converts the whole picture with them.
    [[nodiscard]] virtual bool chooseConversion(const imaging::Srgb8Image& pixels, imaging::ImportOptions& options) = 0;
    // The same for a picture file, of which the decoder made the reduced
    // copy the choices are shown on; the import then decodes the file again.
    [[nodiscard]] virtual bool chooseReducedConversion(const imaging::ReducedCopy& preview, imaging::ImportOptions& options) {
        return chooseConversion(preview.view(), options);
    }
    // Before chooseConversion: the picture is the first of this many frames (2 or more).
    virtual void noteFrames(int /*frames*/) {}
};

struct ImportTarget {
    Picture& picture;
    Renderer& renderer;
    FileUi& files;
    ConversionUi& conversion;
};

// Shows the file dialog for pictures, screens and tapes in the folder and
// with the pattern of the last import, then imports the file chosen.
void importCommand(FileChoices& choices, const ImportTarget& target);

// Imports one file as a fill changes the picture: the undo snapshot is
// taken, undo becomes available, the view is redrawn. A failure shows its
// message and a cancel does nothing; both leave the picture and its undo as
// they were and return false. The form is the extension's, else a picture.
bool importPath(FileChoices& choices, const ImportTarget& target, const std::string& name);
bool importPath(FileChoices& choices, const ImportTarget& target, const std::string& name, ImportForm form);
// The same for a picture already decoded (a pasted one), always asking how.
bool importPixels(FileChoices& choices, const ImportTarget& target, const imaging::Srgb8Image& pixels);
