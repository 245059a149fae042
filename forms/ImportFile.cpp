#include "forms/ImportFile.h"

#include <memory>
#include <new>

#include "forms/DecodePicture.h"
#include "forms/Scr.h"
#include "forms/Snapshot.h"
#include "forms/TapeImport.h"
#include "pipeline/CellSink.h"

PictureCells importedCells(const std::string& name, const imaging::ImportOptions& options) {
    try {
        const auto sink = std::make_unique<decode::CellSink>(options);
        if (const auto failure = decode::decodePictureFile(name, decode::importRequest(), *sink))
            return decodeFailureMessage(*failure, name);
        if (!sink->complete()) return decodeFailureMessage(DecodeDamaged, name);
        return sink->cells();
    } catch (const std::bad_alloc&) {
        return decodeFailureMessage(DecodeTooLarge, name);
    }
}

namespace {

std::optional<FileMessage> importPicture(Picture& picture, const std::string& name, const imaging::ImportOptions& options) {
    const PictureCells cells = importedCells(name, options);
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
        case DecodeTooLarge: break;
        }
        return messageNaming("File size", "video too large to import:", name);
    }();
    message.cause = std::move(cause);
    return message;
}

std::optional<FileMessage> importFile(Picture& picture, const std::string& name, ImportForm form,
                                      const imaging::ImportOptions& options) {
    switch (form) {
    case ImportScreen: return loadScreenFile(picture, name);
    case ImportTape: return loadTapeFile(picture, name, TapeFormTap);
    case ImportTzx: return loadTapeFile(picture, name, TapeFormTzx);
    case ImportZ80: return loadSnapshotFile(picture, name, SnapshotFormZ80);
    case ImportSna: return loadSnapshotFile(picture, name, SnapshotFormSna);
    case ImportSzx: return loadSnapshotFile(picture, name, SnapshotFormSzx);
    case ImportPicture: break;
    }
    return importPicture(picture, name, options);
}
