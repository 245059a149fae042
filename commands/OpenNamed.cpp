/*
 * Picks a loader by extension, runs it and redraws only on success.
 */
#include "commands/OpenNamed.h"

#include "commands/FileCommands.h"
#include "files/FileNames.h"
#include "view/Renderer.h"

bool openNamedFile(FileUi& ui, Picture& picture, Renderer& renderer, const std::string& name) {
    const FileForm* form = formOfExtension(lowerExtension(name), FormOpens);
    if (!form) return false;
    if (const auto failure = form->load(picture, name)) {
        ui.showMessage(failure->title, failure->text);
        // Still true: the name was recognized and its failure already shown.
        return true;
    }
    renderer.redrawView();
    return true;
}
