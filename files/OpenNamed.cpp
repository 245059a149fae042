/*
 * Opens a file given by name instead of through a dialog, choosing the loader by extension among
 * the OpenFilter rows. A caller can use refuseNamedFile to tell the user when openNamedFile
 * returns false.
 */
#include "files/OpenNamed.h"

#include "files/FileCommands.h"
#include "files/FileNames.h"
#include "view/Renderer.h"

namespace {

// What follows the last dot of the file's own name, lower case; empty when
// that name has no dot.
std::string extensionOf(const std::string& name) {
    const std::size_t slash = name.find_last_of('/');
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return asciiLowerCase(name.substr(dot + 1));
}

const OpenRow* openRowFor(const std::string& extension) {
    // Each pattern starts with "*.", so dropping two characters turns "*.mrv" into "mrv".
    for (const OpenRow& row : OpenFilter)
        if (row.filter.pattern.substr(2) == extension) return &row;
    return nullptr;
}

}  // namespace

bool openNamedFile(FileUi& ui, Picture& picture, Renderer& renderer, const std::string& name) {
    const OpenRow* row = openRowFor(extensionOf(name));
    if (!row) return false;
    if (const auto failure = row->load(picture, name)) {
        ui.showMessage(failure->title, failure->text);
        // A failed load also returns true, since the user has been told; false means only that no
        // row fits the extension.
        return true;
    }
    renderer.redrawView();
    return true;
}

void refuseNamedFile(FileUi& ui, const std::string& name) {
    const FileMessage refusal = messageNaming("File format", "not a form the painter opens:", name);
    ui.showMessage(refusal.title, refusal.text);
}
