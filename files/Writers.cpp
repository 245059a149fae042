#include "files/Writers.h"

#include "formats/BmpFile.h"
#include "files/FileIo.h"
#include "formats/PictureCodec.h"
#include "formats/PngFile.h"
#include "formats/SourceCode.h"
#include "tape/PictureTape.h"

bool saveIndexedFile(const SaveSource& source, const std::string& name) {
    return writeFileSafely(name, encodeIndexed(source.picture));
}

bool saveAttributeFile(const SaveSource& source, const std::string& name) {
    return writeFileSafely(name, encodeAttributes(source.picture));
}

bool saveScreenFile(const SaveSource& source, const std::string& name) {
    return writeFileSafely(name, source.picture.screen);
}

bool saveTapeFile(const SaveSource& source, const std::string& name) {
    return writeFileSafely(name, buildTape(source.picture));
}

bool saveBmpFile(const SaveSource& source, const std::string& name) {
    return writeFileSafely(name, encodeBmp(source.renderImage));
}

bool savePngFile(const SaveSource& source, const std::string& name) {
    const auto png = encodePng(source.renderImage);
    return png && writeFileSafely(name, *png);
}

namespace {

bool writeText(const std::string& name, const std::string& text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    return writeFileSafely(name, {bytes, text.size()});
}

}  // namespace

bool saveAssemblerFile(const SaveSource& source, const std::string& name) {
    return writeText(name, assemblerSource(source.picture, sourceLabel(name)));
}

bool saveCHeaderFile(const SaveSource& source, const std::string& name) {
    return writeText(name, cHeaderSource(source.picture, sourceLabel(name)));
}
