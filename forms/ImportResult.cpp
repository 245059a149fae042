#include "forms/ImportFile.h"

#include "forms/FormTable.h"
#include "forms/Tiff.h"
#include "model/Palette.h"
#include "model/Picture.h"

// What an import makes of a file besides decoding it: its form, the message
// of a picture that gave no pixels, and the cells a conversion chose. The
// page, which decodes in the browser, shares these with the desktop.

std::optional<ImportForm> importFormOfExtension(std::string_view extension) {
    if (const FileForm* form = formOfExtension(extension, FormImports)) return form->importAs;
    return std::nullopt;
}

FileMessage decodeFailureMessage(DecodeFailure failure, const std::string& name) {
    switch (failure) {
    case DecodeCannotRead: return messageNaming("File open", "cannot read:", name);
    case DecodeNotPicture: return messageNaming("File format", "not a picture:", name);
    case DecodeDamaged: return messageNaming("File format", "damaged picture:", name);
    case DecodeNoReader: {
        FileMessage message = messageNaming("File open", "cannot load the picture reader for:", name);
        message.cause = decode::loadTiffReader();  // the one picture form read by a module
        return message;
    }
    case DecodeTooLarge: break;
    }
    return messageNaming("File size", "picture too large to import:", name);
}

void setCellIndices(Picture& picture, const imaging::CellIndices& indices) {
    for (std::size_t k = 0; k < zx::CellCount; ++k) {
        const int index = indices[k] < palette::EntryCount ? indices[k] : 0;
        picture.cells[k] = static_cast<std::uint8_t>(index);
        picture.attributes()[k] = palette::attributeOf(index);
    }
}
