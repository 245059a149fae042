#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "files/FileMessage.h"
#include "imaging/ConvertPicture.h"
#include "pipeline/DecodeFailure.h"

struct Picture;

// What an imported file holds: a picture to convert to the 72 mixes, or the
// attributes of a ZX screen, tape or snapshot.
enum ImportForm {
    ImportPicture,   // PNG, JPEG, GIF, BMP, WebP, TIFF: whatever the decoder finds inside
    ImportScreen,    // a 6912-byte .scr
    ImportTape,      // tapes (.tap, .tzx) with a CODE block of 768 or 6912 bytes
    ImportTzx,
    ImportZ80,       // snapshots (.z80, .sna, .szx): the screen they show
    ImportSna,
    ImportSzx,
};

// By lower-case extension without the dot, among the forms Import reads.
// Any other gives nullopt.
std::optional<ImportForm> importFormOfExtension(std::string_view extension);

// Reads the whole file before the picture is touched; on failure it is as it
// was and the message names the file. A picture sets every cell's index and
// attribute to the mix chosen by options; a screen or tape sets the
// attributes as an attribute file does. The caller redraws.
[[nodiscard]] std::optional<FileMessage> importFile(Picture& picture, const std::string& name, ImportForm form,
                                                    const imaging::ImportOptions& options);

// A picture file decoded row by row into its cells with the options, or
// the message that says why not. Running out of memory is too large.
using PictureCells = std::variant<imaging::CellIndices, FileMessage>;
PictureCells importedCells(const std::string& name, const imaging::ImportOptions& options);

// The message the user sees for a picture that gave no pixels.
FileMessage decodeFailureMessage(DecodeFailure failure, const std::string& name);
// The same for a video ("damaged video:", "no video stream:"), with what was wrong.
FileMessage videoFailureMessage(DecodeFailure failure, const std::string& name, std::string cause);

// Every cell to its palette index 0..71 and that index's attribute.
void setCellIndices(Picture& picture, const imaging::CellIndices& indices);
