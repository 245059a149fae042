/*
 * Saves a picture, or a tape's blocks, in each output form. Every function encodes its source and
 * hands the result to writeFileSafely, whose result goes back to the caller; an encoder that
 * yields nothing is reported before any file is written. The tape writers take blocks, so that
 * picture tapes and animation tapes share them, and a template joins the picture's blocks to a
 * chosen writer.
 */
#include "files/Writers.h"

#include "formats/BmpFile.h"
#include "files/FileIo.h"
#include "formats/PictureCodec.h"
#include "formats/PngFile.h"
#include "formats/SourceCode.h"
#include "files/FileNames.h"
#include "tape/PictureTape.h"
#include "tape/SpectrumModule.h"
#include "tape/TapFile.h"

WriteResult saveIndexedFile(const SaveSource& source, const std::string& name) {
    return writeFileSafely(name, encodeIndexed(source.picture));
}

WriteResult saveAttributeFile(const SaveSource& source, const std::string& name) {
    return writeFileSafely(name, encodeAttributes(source.picture));
}

WriteResult saveScreenFile(const SaveSource& source, const std::string& name) {
    // The screen is written as it stands in memory, without an encoder.
    return writeFileSafely(name, source.picture.screen);
}

namespace {

// Without the tape module no tape is written (writeFailureReason says why).
bool spectrumMissing() { return !tapemodule::loadSpectrumModule().empty(); }

// `onLibspectrum`: the bytes come from the tape module, whose absence is the
// likelier cause of none; a .tap of ours has none only for a block too long.
WriteResult writeTape(const std::string& name, const std::vector<std::uint8_t>& bytes, bool onLibspectrum) {
    // No bytes means no tape, and an empty file must not replace an existing one. For a .tap the
    // flag is false, which cuts the test short, so the module is not even asked for.
    if (bytes.empty()) return {onLibspectrum && spectrumMissing() ? WriteModuleMissing : WriteEncodingFailed};
    return writeFileSafely(name, bytes);
}

}  // namespace

// The options are unnamed because a .tap takes neither label nor rate; the parameter is there to
// fit TapeWriter.
WriteResult writeTapFile(const tapeblock::Blocks& blocks, const std::string& name, const TapeOptions&) {
    return writeTape(name, tapBytes(blocks), false);
}

WriteResult writeTzxFile(const tapeblock::Blocks& blocks, const std::string& name, const TapeOptions& options) {
    // A copy, since the options are const and the title may have to be filled in: saving
    // "out/pic.tzx" without a title labels the tape "pic".
    TapeLabel label = options.label;
    if (label.title.empty()) label.title = bareName(name);
    return writeTape(name, tzxBytes(blocks, label), true);
}

WriteResult writeWavFile(const tapeblock::Blocks& blocks, const std::string& name, const TapeOptions& options) {
    // Checked ahead, unlike for a .tzx: the samples go straight to the file descriptor, so there
    // is no byte vector whose emptiness could show that the module is missing.
    if (spectrumMissing()) return {WriteModuleMissing};
    return writeFileSafely(name, [&](int fd, std::size_t& written) { return wavfile::writeWav(blocks, options.rate, fd, written); });
}

// The writer is a template argument, not a parameter, so each instance has the plain SaveFunction
// signature and can stand in a table of function pointers.
template <TapeWriter write>
WriteResult savePictureTape(const SaveSource& source, const std::string& name) {
    return write(pictureTape(source.picture), name, source.tape);
}
// The template's body is visible only in this source, while the header names these three
// instances. A new tape writer needs its own line here, or its save function will not link.
template WriteResult savePictureTape<writeTapFile>(const SaveSource&, const std::string&);
template WriteResult savePictureTape<writeTzxFile>(const SaveSource&, const std::string&);
template WriteResult savePictureTape<writeWavFile>(const SaveSource&, const std::string&);

WriteResult saveBmpFile(const SaveSource& source, const std::string& name) {
    // BMP and PNG are made from the render image, not the picture, so a change since the last
    // redraw is not in the file.
    return writeFileSafely(name, encodeBmp(source.renderImage));
}

WriteResult savePngFile(const SaveSource& source, const std::string& name) {
    const auto png = encodePng(source.renderImage);
    // An empty optional means the encoder failed; returning here leaves the named file untouched.
    if (!png) return {WriteEncodingFailed};
    return writeFileSafely(name, *png);
}

namespace {

WriteResult writeText(const std::string& name, const std::string& text) {
    // Characters are viewed as bytes without a copy, and the length comes from size(), so no
    // terminating zero is written. The view is valid only while the caller's text lives, which is
    // until the write returns.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    return writeFileSafely(name, {bytes, text.size()});
}

}  // namespace

WriteResult saveAssemblerFile(const SaveSource& source, const std::string& name) {
    return writeText(name, assemblerSource(source.picture, sourceLabel(name)));
}

WriteResult saveCHeaderFile(const SaveSource& source, const std::string& name) {
    return writeText(name, cHeaderSource(source.picture, sourceLabel(name)));
}
