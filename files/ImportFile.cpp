/*
 * Brings a foreign file into the picture by one of three ways: screens and tapes go to their
 * attribute loaders, and other pictures are decoded into a sink that yields one palette index a
 * cell. A decoded picture is complete as cells before the model is touched, so a failure returns a
 * message and leaves the model alone. Decoder failures are turned into messages in one place.
 */
#include "files/ImportFile.h"

#include <memory>
#include <new>

#include "decode/CellSink.h"
#include "decode/DecodePicture.h"
#include "files/FormTable.h"
#include "files/ImportLoaders.h"
#include "model/Palette.h"
#include "model/Picture.h"

// The result holds either the cells or the message. The sink lives on the heap for the length of
// the decode, and running out of memory at any step here is reported as a picture too large, not
// thrown to the caller.
PictureCells importedCells(const std::string& name, const imaging::ImportOptions& options) {
    try {
        const auto sink = std::make_unique<decode::CellSink>(options);
        if (const auto failure = decode::decodePictureFile(name, decode::importRequest(), *sink))
            return decodeFailureMessage(*failure, name);
        // A decoder can end without a failure and still not have filled the sink; such a picture
        // counts as damaged.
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

FileMessage decodeFailureMessage(DecodeFailure failure, const std::string& name) {
    switch (failure) {
    case DecodeCannotRead: return messageNaming("File open", "cannot read:", name);
    case DecodeNotPicture: return messageNaming("File format", "not a picture:", name);
    case DecodeDamaged: return messageNaming("File format", "damaged picture:", name);
    // Leaves the switch for the return below it, so that every path returns a message.
    case DecodeTooLarge: break;
    }
    return messageNaming("File size", "picture too large to import:", name);
}

std::optional<ImportForm> importFormOfExtension(std::string_view extension) {
    if (const FileForm* form = formOfExtension(extension, FormImports)) return form->importAs;
    return std::nullopt;
}

// The options matter only to decoded pictures; screens and tapes carry their own attributes and
// ignore them.
std::optional<FileMessage> importFile(Picture& picture, const std::string& name, ImportForm form,
                                      const imaging::ImportOptions& options) {
    switch (form) {
    case ImportScreen: return loadScreenFile(picture, name);
    case ImportTape: return loadTapeFile(picture, name);
    case ImportPicture: break;
    }
    return importPicture(picture, name, options);
}

// Sets index and attribute of every cell together, so the two agree afterwards. An index at or
// past EntryCount becomes 0 first, which keeps attributeOf within the palette.
void setCellIndices(Picture& picture, const imaging::CellIndices& indices) {
    for (std::size_t k = 0; k < zx::CellCount; ++k) {
        const int index = indices[k] < palette::EntryCount ? indices[k] : 0;
        picture.cells[k] = static_cast<std::uint8_t>(index);
        picture.attributes()[k] = palette::attributeOf(index);
    }
}
