#include "commands/OpenNamed.h"

#include "commands/FileCommands.h"
#include "files/FileNames.h"
#include "view/Renderer.h"

namespace {

const OpenRow* openRowFor(const std::string& extension) {
    for (const OpenRow& row : OpenFilter)
        if (row.filter.pattern.substr(2) == extension) return &row;
    return nullptr;
}

}  // namespace

bool openNamedFile(FileUi& ui, Picture& picture, Renderer& renderer, const std::string& name) {
    const OpenRow* row = openRowFor(lowerExtension(name));
    if (!row) return false;
    if (const auto failure = row->load(picture, name)) {
        ui.showMessage(failure->title, failure->text);
        return true;
    }
    renderer.redrawView();
    return true;
}
