/*
 * Brings a file or a block of pixels into the window's picture. A dialog choice or a bare name is
 * first settled to one import form; pictures then go through a conversion dialog, while the other
 * forms are read directly with the options last confirmed. Each route fills a copy of the current
 * picture and commits it only after the last step that can fail or be cancelled, so an abandoned
 * import leaves the cells, attributes and undo state alone.
 */
#include "commands/ImportCommand.h"

#include <vector>

#include <algorithm>
#include <memory>

#include "files/FileNames.h"
#include "forms/DecodePicture.h"
#include "model/Picture.h"
#include "moving/AnimatedForm.h"
#include "pipeline/PictureCells.h"
#include "pipeline/PreviewSink.h"
#include "view/Renderer.h"

namespace {

// Keeps the slash: "a/b.png" gives "a/", while "b.png" gives an empty string, which importCommand
// takes as no new folder to remember.
std::string folderOf(const std::string& name) {
    const std::size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

void fail(const ImportTarget& target, const FileMessage& failure) { target.files.showMessage(failure.title, failure.text); }

// The new cells and attributes go in as one change the user can undo.
void commit(const ImportTarget& target, const Picture& incoming) {
    Picture& picture = target.picture;
    // Must come before the cells are overwritten, or undo would hold the incoming picture instead
    // of the old one.
    picture.takeUndoSnapshot();
    picture.cells = incoming.cells;
    std::copy_n(incoming.attributes(), zx::CellCount, picture.attributes());
    picture.undoAvailable = true;
    target.renderer.redrawView();
}

// The choices are made on a reduced copy; the cells imported are then
// decoded again from the file, row by row, with the options chosen.
bool importPicture(FileChoices& choices, const ImportTarget& target, const std::string& name) {
    std::optional<DecodeFailure> failure;
    std::unique_ptr<decode::PreviewSink> preview;
    try {
        preview = std::make_unique<decode::PreviewSink>();
        failure = decode::decodePictureFile(name, decode::importRequest(), *preview);
    } catch (const std::bad_alloc&) {
        // Running out of memory, for the sink or during the decode, is reported like any other
        // decode failure.
        failure = DecodeTooLarge;
    }
    if (failure) {
        fail(target, decodeFailureMessage(*failure, name));
        return false;
    }
    // A local copy, so cancelling the dialog leaves the remembered options unchanged.
    imaging::ImportOptions options = choices.importOptions;
    if (const int frames = moving::animationFrameCount(name); frames > 1) target.conversion.noteFrames(frames);
    if (!target.conversion.chooseReducedConversion(preview->copy(), options)) return false;
    // Frees the reduced copy before the file is decoded a second time, so the two don't occupy
    // memory together.
    preview.reset();
    choices.importOptions = options;
    const PictureCells cells = importedCells(name, options);
    if (const auto* message = std::get_if<FileMessage>(&cells)) {
        fail(target, *message);
        return false;
    }
    const auto incoming = std::make_unique<Picture>(target.picture);
    setCellIndices(*incoming, std::get<imaging::CellIndices>(cells));
    commit(target, *incoming);
    return true;
}

}  // namespace

bool importPixels(FileChoices& choices, const ImportTarget& target, const imaging::Srgb8Image& pixels) {
    imaging::ImportOptions options = choices.importOptions;
    if (!target.conversion.chooseConversion(pixels, options)) return false;
    choices.importOptions = options;
    const auto incoming = std::make_unique<Picture>(target.picture);
    setCellIndices(*incoming, decode::convertPicture(pixels, options));
    commit(target, *incoming);
    return true;
}

void importCommand(FileChoices& choices, const ImportTarget& target) {
    // Built once, in the order of importFilter(), so the pattern the dialog returns also indexes
    // that table.
    static const auto filters = [] {
        std::vector<FilterRow> rows;
        for (const ImportRow& row : importFilter()) rows.push_back(row.filter);
        return rows;
    }();
    const DialogChoice choice =
        target.files.openDialog("Please choose file to import", choices.lastImportFolder, filters, choices.lastImportPattern);
    if (choice.name.empty()) return;
    choices.lastImportPattern = choice.pattern;
    if (const std::string folder = folderOf(choice.name); !folder.empty()) choices.lastImportFolder = folder;
    if (choice.pattern < 0 || choice.pattern >= static_cast<int>(importFilter().size())) return;
    // A known extension overrides the chosen filter; the filter decides only when the extension is
    // not recognised.
    const ImportForm chosen = importFilter()[static_cast<std::size_t>(choice.pattern)].form;
    (void)importPath(choices, target, choice.name, importFormOfExtension(lowerExtension(choice.name)).value_or(chosen));
}

bool importPath(FileChoices& choices, const ImportTarget& target, const std::string& name) {
    // Without a dialog there is no filter to fall back on, so an unknown extension is tried as a
    // picture.
    return importPath(choices, target, name, importFormOfExtension(lowerExtension(name)).value_or(ImportPicture));
}

bool importPath(FileChoices& choices, const ImportTarget& target, const std::string& name, ImportForm form) {
    if (form == ImportPicture) return importPicture(choices, target, name);
    const auto incoming = std::make_unique<Picture>(target.picture);
    if (const auto failure = importFile(*incoming, name, form, choices.importOptions)) {
        fail(target, *failure);
        return false;
    }
    commit(target, *incoming);
    return true;
}
