#include "files/ImportFile.h"

#include "files/FormTable.h"
#include "files/ImportLoaders.h"
#include "decode/QtImageReader.h"
#include "model/Palette.h"
#include "model/Picture.h"

namespace {

std::optional<FileMessage> importPicture(Picture& picture, const std::string& name, const imaging::ImportOptions& options) {
    const imaging::PictureDecode decoded = imaging::decodePictureFile(name);
    if (decoded.failure) return decodeFailureMessage(*decoded.failure, name);
    setCellIndices(picture, imaging::convertPicture(decoded.picture.pixels(), options));
    return std::nullopt;
}

}  // namespace

FileMessage decodeFailureMessage(DecodeFailure failure, const std::string& name) {
    switch (failure) {
    case DecodeCannotRead: return messageNaming("File open", "cannot read:", name);
    case DecodeNotPicture: return messageNaming("File format", "not a picture:", name);
    case DecodeDamaged: return messageNaming("File format", "damaged picture:", name);
    case DecodeTooLarge: break;
    }
    return messageNaming("File size", "picture too large to import:", name);
}

std::optional<ImportForm> importFormOfExtension(std::string_view extension) {
    if (const FileForm* form = formOfExtension(extension, FormImports)) return form->importAs;
    return std::nullopt;
}

std::optional<FileMessage> importFile(Picture& picture, const std::string& name, ImportForm form,
                                      const imaging::ImportOptions& options) {
    switch (form) {
    case ImportScreen: return loadScreenFile(picture, name);
    case ImportTape: return loadTapeFile(picture, name);
    case ImportPicture: break;
    }
    return importPicture(picture, name, options);
}

void setCellIndices(Picture& picture, const imaging::CellIndices& indices) {
    for (std::size_t k = 0; k < zx::CellCount; ++k) {
        const int index = indices[k] < palette::EntryCount ? indices[k] : 0;
        picture.cells[k] = static_cast<std::uint8_t>(index);
        picture.attributes()[k] = palette::attributeOf(index);
    }
}
