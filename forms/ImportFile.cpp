/*
 * Brings a file into a Picture, either through a table row's loader or by decoding it as a picture
 * into cell indices. importFile makes that choice; the picture path goes through importedCells,
 * which returns either the cells or a message. In importFile, nullopt means success.
 */
#include "forms/ImportFile.h"

#include <memory>
#include <new>

#include "forms/DecodePicture.h"
#include "forms/FormTable.h"
#include "pipeline/CellSink.h"

PictureCells importedCells(const std::string& name, const imaging::ImportOptions& options) {
    try {
        const auto sink = std::make_unique<decode::CellSink>(options);
        if (const auto failure = decode::decodePictureFile(name, decode::importRequest(), *sink))
            return decodeFailureMessage(*failure, name);
        // A decoder may report no failure and still leave the sink incomplete; that counts as
        // damage, so partial cells are not returned.
        if (!sink->complete()) return decodeFailureMessage(DecodeDamaged, name);
        return sink->cells();
    } catch (const std::bad_alloc&) {
        return decodeFailureMessage(DecodeTooLarge, name);
    }
}

namespace {

std::optional<FileMessage> importPicture(Picture& picture, const std::string& name, const imaging::ImportOptions& options) {
    const PictureCells cells = importedCells(name, options);
    // Returns before picture is touched, so a failed picture import leaves it as it was.
    if (const auto* failure = std::get_if<FileMessage>(&cells)) return *failure;
    setCellIndices(picture, std::get<imaging::CellIndices>(cells));
    return std::nullopt;
}

}  // namespace

FileMessage videoFailureMessage(DecodeFailure failure, const std::string& name, std::string cause) {
    FileMessage message = [&] {
        switch (failure) {
        case DecodeCannotRead: return messageNaming("File open", "cannot read:", name);
        case DecodeNotPicture: return messageNaming("File format", "no video stream:", name);
        case DecodeDamaged: return messageNaming("File format", "damaged video:", name);
        case DecodeNoReader: return messageNaming("File open", "cannot load the video reader for:", name);
        // Leaves the switch for the return below, which also serves any value without a case.
        case DecodeTooLarge: break;
        }
        return messageNaming("File size", "video too large to import:", name);
    }();
    message.cause = std::move(cause);
    return message;
}

std::optional<FileMessage> importFile(Picture& picture, const std::string& name, ImportForm form,
                                      const imaging::ImportOptions& options) {
    // A screen, tape or snapshot is read by its row's loader; a picture by its content.
    if (form != ImportPicture)
        for (const FileForm& row : FileForms)
            if ((row.uses & FormImports) && row.importAs == form && row.load) return row.load(picture, name);
    // Reached for ImportPicture, and also for a form that no importing row with a loader matches.
    return importPicture(picture, name, options);
}
