/*
 * Runs the open and save commands: each shows its dialog, remembers what was confirmed, and uses
 * the pattern number as an index into a table of forms, whose row does the loading or writing. The
 * same table supplies the dialog's filters, so their order ties the user's choice to the right
 * function. Failures go to the message box.
 */
#include "commands/FileCommands.h"

#include "files/FileNames.h"
#include "view/Renderer.h"

namespace {

// Copies out the filter of each row in table order, so that pattern i from the dialog still means
// row i.
template <std::size_t N, typename Row>
std::array<FilterRow, N> filterRows(const std::array<Row, N>& table) {
    std::array<FilterRow, N> rows;
    for (std::size_t i = 0; i < N; ++i) rows[i] = table[i].filter;
    return rows;
}

}  // namespace

FileChoices initialFileChoices() {
    FileChoices choices;
    choices.lastSaveName = workingDirectory();
    choices.lastImportFolder = workingDirectory();
    return choices;
}

void openCommand(FileChoices& choices, FileUi& ui, Picture& picture, Renderer& renderer) {
    static const auto filters = filterRows(OpenFilter);
    const DialogChoice choice = ui.openDialog("Please choose file to load", workingDirectory(), filters, choices.lastOpenPattern);
    if (choice.name.empty()) return;
    choices.lastOpenPattern = choice.pattern;
    // A pattern outside the table, already remembered above, ends the command without a message.
    if (choice.pattern < 0 || choice.pattern >= static_cast<int>(OpenFilter.size())) return;
    if (const auto failure = OpenFilter[static_cast<std::size_t>(choice.pattern)].load(picture, choice.name)) {
        ui.showMessage(failure->title, failure->text);
        return;
    }
    renderer.redrawView();
}

void saveCommand(FileChoices& choices, FileUi& ui, const Picture& picture, const Renderer& renderer) {
    static const auto filters = filterRows(SaveFilter);
    const DialogChoice choice = ui.saveDialog("Please choose file to save", choices.lastSaveName, filters, choices.lastSavePattern);
    if (choice.name.empty()) return;
    choices.lastSaveName = choice.name;
    choices.lastSavePattern = choice.pattern;
    if (choice.pattern < 0 || choice.pattern >= static_cast<int>(SaveFilter.size())) return;
    const SaveRow& row = SaveFilter[static_cast<std::size_t>(choice.pattern)];
    // The forced extension goes into a separate name, used for the file and for the failure
    // message.
    const std::string name = forceExtension(choice.name, row.extension);
    if (!row.write({picture, renderer.renderImage()}, name)) {
        const FileMessage failure = messageNaming("File error", "cannot write", name);
        ui.showMessage(failure.title, failure.text);
    }
}
