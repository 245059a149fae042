/*
 * Encodes what a SaveSource holds into one file form and hands the bytes to writeFileSafely, whose
 * result goes back to the caller. The functions share one signature so that the form table can
 * hold them as SaveFunction pointers.
 */
#include "files/Writers.h"

#include "formats/BmpFile.h"
#include "files/FileIo.h"
#include "formats/PictureCodec.h"
#include "formats/PngFile.h"
#include "formats/SourceCode.h"
#include "tape/PictureTape.h"

WriteResult saveIndexedFile(const SaveSource& source, const std::string& name) {
    return writeFileSafely(name, encodeIndexed(source.picture));
}

WriteResult saveAttributeFile(const SaveSource& source, const std::string& name) {
    return writeFileSafely(name, encodeAttributes(source.picture));
}

WriteResult saveScreenFile(const SaveSource& source, const std::string& name) {
    return writeFileSafely(name, source.picture.screen);
}

WriteResult saveTapeFile(const SaveSource& source, const std::string& name) {
    return writeFileSafely(name, buildTape(source.picture));
}

WriteResult saveBmpFile(const SaveSource& source, const std::string& name) {
    // BMP and PNG take the render image, not the cells, so a change to the picture shows in them
    // only after a redraw.
    return writeFileSafely(name, encodeBmp(source.renderImage));
}

WriteResult savePngFile(const SaveSource& source, const std::string& name) {
    const auto png = encodePng(source.renderImage);
    // Returning before the write means a failed encoding does not touch the named file.
    if (!png) return {WriteEncodingFailed};
    return writeFileSafely(name, *png);
}

namespace {

WriteResult writeText(const std::string& name, const std::string& text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // The span only borrows the text's bytes, without the closing zero; the caller's string
    // outlives the call.
    return writeFileSafely(name, {bytes, text.size()});
}

}  // namespace

WriteResult saveAssemblerFile(const SaveSource& source, const std::string& name) {
    return writeText(name, assemblerSource(source.picture, sourceLabel(name)));
}

WriteResult saveCHeaderFile(const SaveSource& source, const std::string& name) {
    return writeText(name, cHeaderSource(source.picture, sourceLabel(name)));
}
