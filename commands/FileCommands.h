#pragma once

#include <span>
#include <string>
#include <string_view>

#include "forms/FormTable.h"
#include "imaging/ConvertPicture.h"

class Renderer;

// What the user chose in a file dialog; an empty name means cancelled.
struct DialogChoice {
    std::string name;
    int pattern = 0;
};

// The dialogs and the message box of the window.
class FileUi {
public:
    virtual ~FileUi() = default;
    virtual DialogChoice openDialog(std::string_view title, const std::string& defaultFile,
                                    std::span<const FilterRow> filters, int pattern) = 0;
    virtual DialogChoice saveDialog(std::string_view title, const std::string& defaultFile,
                                    std::span<const FilterRow> filters, int pattern) = 0;
    virtual void showMessage(std::string_view title, std::string_view text) = 0;
};

// Remembered for the run only. They take the dialog's choice as soon as it
// is confirmed, before the file is read or written.
struct FileChoices {
    int lastOpenPattern = 0;
    int lastSavePattern = 0;
    std::string lastSaveName;  // as the dialog returned it, before any extension was forced
    int lastImportPattern = 0;
    std::string lastImportFolder;  // of the last file imported, ending in the separator
    imaging::ImportOptions importOptions;  // as last confirmed in the import dialog
};

// Every pattern 0, the working directory as save name and import folder.
FileChoices initialFileChoices();

// Shows the open dialog, loads the chosen file in the chosen form, redraws.
void openCommand(FileChoices& choices, FileUi& ui, Picture& picture, Renderer& renderer);
// Shows the save dialog and writes the picture in the chosen form.
void saveCommand(FileChoices& choices, FileUi& ui, const Picture& picture, const Renderer& renderer);
