#include "files/Writers.h"

#include "files/BmpFile.h"
#include "files/FileIo.h"
#include "files/PictureCodec.h"
#include "files/PngFile.h"
#include "files/TapeFile.h"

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
