#include "files/ImportFile.h"

#include <memory>
#include <new>

#include "decode/CellSink.h"
#include "decode/DecodePicture.h"
#include "files/ImportLoaders.h"

PictureCells importedCells(const std::string& name, const imaging::ImportOptions& options) {
    try {
        const auto sink = std::make_unique<decode::CellSink>(options.fit, options.adjustments);
        if (const auto failure = decode::decodePictureFile(name, decode::importRequest(), *sink))
            return decodeFailureMessage(*failure, name);
        if (!sink->complete()) return decodeFailureMessage(DecodeDamaged, name);
        return imaging::matchAverages(sink->averages(imaging::padLinearOf(options)), options);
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

std::optional<FileMessage> importFile(Picture& picture, const std::string& name, ImportForm form,
                                      const imaging::ImportOptions& options) {
    switch (form) {
    case ImportScreen: return loadScreenFile(picture, name);
    case ImportTape: return loadTapeFile(picture, name);
    case ImportPicture: break;
    }
    return importPicture(picture, name, options);
}
