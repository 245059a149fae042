#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "forms/Atr.h"
#include "forms/Bmp.h"
#include "forms/FormFunctions.h"
#include "forms/Gif.h"
#include "forms/Jpeg.h"
#include "forms/Signature.h"
#include "forms/Snapshot.h"
#include "forms/TapeImport.h"
#include "forms/Tiff.h"
#include "forms/Webp.h"
#include "forms/ImportFile.h"
#include "forms/Mrv.h"
#include "forms/Png.h"
#include "forms/Scr.h"
#include "forms/SourceCode.h"
#include "forms/Tap.h"
#include "forms/Tzx.h"
#include "forms/Wav.h"

// Every file form the programs know, one row each, pointing to what the
// program knows of it: forms/NAME.h, its reader and writer side by side.
// The Open, Save and Import dialogs' lists, the extension look-ups, the
// converter's --from and --to choices and its help all come from this
// table. A picture form's row also holds its signatures and its reader,
// which tell and read a picture file whatever its name (forms/PictureForm.h).

// What a form is used for, as bits of FileForm::uses.
enum FormUse : unsigned {
    FormOpens = 1,           // Open reads it, and so do the converter and the painter given a name
    FormSaves = 2,           // Save writes it
    FormImports = 4,         // Import reads it
    FormFrame = 8,           // it may be a frame of an animation tape
    FormConverterOnly = 16,  // only murava-convert writes it
    FormAnimation = 32,      // a tape form: the animation tapes are written in it too
    FormVideo = 64,          // the converter reads every frame of it as a video
    FormLibspectrum = 128,   // libspectrum writes or reads it: not in the page, where libspectrum is not built
};

struct FileForm {
    std::string_view name;        // the converter's word for it (--to, and --from where it is read by itself)
    std::string_view extensions;  // lower case, one space between; a saved name is given the first
    unsigned uses;                // FormUse bits
    std::string_view openText;    // its line in the Open or Import dialog, the pattern in parentheses
    std::string_view saveText;    // its line in the Save dialog, or what the converter calls it
    int saveSlot;                 // its place in the Save dialog's list; -1: not there
    ImportForm importAs;          // what Import reads it as
    LoadFunction load;            // with FormOpens: Open reads it; a screen, tape or snapshot: Import reads it
    SaveFunction save;            // with FormSaves or FormConverterOnly
    TapeWriter writeTape;         // with FormAnimation: writes a tape's blocks
    std::string_view mimeType;    // the desktop's name for it; empty where it has none
    std::span<const decode::Signature> signatures = {};  // a picture form's: how its files begin
    decode::Decoder decode = nullptr;                    // a picture form's reader (forms/NAME.h)
};

// The page in the browser decodes pictures itself: there a picture form's
// row has its signatures but no reader.
#ifdef __EMSCRIPTEN__
#define MURAVA_READER(decoder) nullptr
#else
#define MURAVA_READER(decoder) decode::decoder
#endif

inline constexpr unsigned FormInput = FormOpens | FormImports;
inline constexpr unsigned FormOutput = FormSaves | FormConverterOnly;

// Table order is the order of the Open dialog, of the pictures in the Import
// dialog and of the converter's help; the Save dialog has its own order.
inline constexpr FileForm FileForms[] = {
    {"mrv", "mrv", FormOpens | FormSaves | FormFrame, "mrv indexed(*.mrv)", "mrv indexed (*.mrv)", 0, ImportPicture,
     loadIndexedFile, saveIndexedFile, nullptr, "application/x-murava-mrv"},
    {"atr", "atr", FormOpens | FormSaves | FormFrame, "ZX attributes(*.atr)", "ZX attributes(*.atr)", 1, ImportPicture,
     loadAttributeFile, saveAttributeFile, nullptr, "application/x-zx-attributes"},
    {"png", "png", FormSaves | FormImports | FormFrame, "", "Portable Network Graphics(*.png)", 4, ImportPicture,
     nullptr, savePngFile, nullptr, "image/png", decode::PngSignatures, MURAVA_READER(decodePng)},
    {"jpeg", "jpg jpeg", FormImports | FormFrame, "", "", -1, ImportPicture, nullptr, nullptr, nullptr, "image/jpeg",
     decode::JpegSignatures, MURAVA_READER(decodeJpeg)},
    {"gif", "gif", FormImports | FormFrame, "", "", -1, ImportPicture, nullptr, nullptr, nullptr, "image/gif",
     decode::GifSignatures, MURAVA_READER(decodeGif)},
    {"bmp", "bmp", FormSaves | FormImports | FormFrame, "", "Bitmap image(*.bmp)", 3, ImportPicture, nullptr, saveBmpFile,
     nullptr, "image/bmp", decode::BmpSignatures, MURAVA_READER(decodeBmp)},
    {"webp", "webp", FormImports | FormFrame, "", "", -1, ImportPicture, nullptr, nullptr, nullptr, "image/webp",
     decode::WebpSignatures, MURAVA_READER(decodeWebp)},
    {"tiff", "tif tiff", FormImports | FormFrame, "", "", -1, ImportPicture, nullptr, nullptr, nullptr, "image/tiff",
     decode::TiffSignatures, MURAVA_READER(decodeTiff)},
    {"scr", "scr", FormSaves | FormImports | FormFrame, "ZX 6912 screen(*.scr)", "ZX 6912 screen(*.scr)", 2, ImportScreen,
     loadScreenFile, saveScreenFile, nullptr, ""},
    {"tap", "tap", FormSaves | FormImports | FormFrame | FormAnimation, "ZX tape(*.tap)", "ZX tape(*.tap)", 5, ImportTape,
     loadTape<TapeFormTap>, saveTapeFile, writeTapFile, "application/x-spectrum-tap"},
    {"tzx", "tzx", FormSaves | FormImports | FormFrame | FormAnimation | FormLibspectrum, "ZX TZX tape(*.tzx)",
     "ZX TZX tape(*.tzx)", 6, ImportTzx, loadTape<TapeFormTzx>, saveTzxFile, writeTzxFile, "application/x-spectrum-tzx"},
    {"wav", "wav", FormSaves | FormAnimation | FormLibspectrum, "", "ZX tape as sound(*.wav)", 7, ImportPicture, nullptr,
     saveWavFile, writeWavFile, ""},
    {"z80", "z80", FormImports | FormFrame | FormLibspectrum, "ZX snapshot(*.z80)", "", -1, ImportZ80, loadSnapshot<SnapshotFormZ80>, nullptr, nullptr,
     "application/x-spectrum-z80"},
    {"sna", "sna", FormImports | FormFrame | FormLibspectrum, "ZX snapshot(*.sna)", "", -1, ImportSna, loadSnapshot<SnapshotFormSna>, nullptr, nullptr,
     "application/x-spectrum-sna"},
    {"szx", "szx", FormImports | FormFrame | FormLibspectrum, "ZX snapshot(*.szx)", "", -1, ImportSzx, loadSnapshot<SnapshotFormSzx>, nullptr, nullptr,
     "application/x-spectrum-szx"},
    {"video", "mp4 m4v mov mkv webm avi", FormVideo, "", "", -1, ImportPicture, nullptr, nullptr, nullptr, ""},
    {"asm", "asm", FormConverterOnly, "", "Assembler source(*.asm)", -1, ImportPicture, nullptr, saveAssemblerFile, nullptr,
     "text/x-asm"},
    {"h", "h", FormConverterOnly, "", "C header(*.h)", -1, ImportPicture, nullptr, saveCHeaderFile, nullptr, "text/x-chdr"},
};

// The group every picture form stands in, in the Import dialog and as --from's word.
inline constexpr std::string_view PictureGroupText = "Pictures";
inline constexpr std::string_view PictureGroupName = "image";

constexpr bool isPictureForm(const FileForm& form) { return (form.uses & FormImports) && form.importAs == ImportPicture; }

// One entry of a file dialog's list: the description it shows (which names
// its pattern) and the pattern that filters the listing.
struct FilterRow {
    std::string_view description;
    std::string_view pattern;
};

// The pattern a dialog line names between its parentheses.
constexpr FilterRow filterOf(std::string_view text) {
    const std::size_t open = text.find('(');
    return {text, text.substr(open + 1, text.size() - open - 2)};
}

struct OpenRow {
    FilterRow filter;
    LoadFunction load;
};

struct SaveRow {
    FilterRow filter;
    std::string_view extension;  // forced onto the name, lower case, no dot
    SaveFunction write;
};

struct ImportRow {
    FilterRow filter;
    ImportForm form;
};

constexpr std::size_t formsWith(unsigned use) {
    std::size_t n = 0;
    for (const FileForm& form : FileForms) n += (form.uses & use) != 0;
    return n;
}

constexpr std::string_view firstExtension(const FileForm& form) { return form.extensions.substr(0, form.extensions.find(' ')); }

// The pattern chosen in the dialog, not the name typed, decides the form.
inline constexpr auto OpenFilter = [] {
    std::array<OpenRow, formsWith(FormOpens)> rows{};
    std::size_t k = 0;
    for (const FileForm& form : FileForms)
        if (form.uses & FormOpens) rows[k++] = {filterOf(form.openText), form.load};
    return rows;
}();

inline constexpr auto SaveFilter = [] {
    std::array<SaveRow, formsWith(FormSaves)> rows{};
    for (const FileForm& form : FileForms)
        if (form.uses & FormSaves)
            rows[static_cast<std::size_t>(form.saveSlot)] = {filterOf(form.saveText), firstExtension(form), form.save};
    return rows;
}();

// The Import dialog's list: every picture form in one line, then the others.
// A name with a known extension is read in its form whatever the pattern;
// any other in the form of the pattern chosen.
std::span<const ImportRow> importFilter();

// The form of a lower-case extension without the dot among the forms with
// one of the uses, or nullptr.
const FileForm* formOfExtension(std::string_view extension, unsigned uses);
// The input form the converter calls name among the forms with one of the
// uses (the picture group's name gives the first picture form), or nullptr.
const FileForm* inputFormNamed(std::string_view name, unsigned uses = FormInput);
// The output form the converter calls name, or nullptr.
const FileForm* outputFormNamed(std::string_view name);
// Whether a form holds tapes, and so animations too.
constexpr bool isTapeForm(const FileForm* form) { return form && (form->uses & FormAnimation); }
// The tape forms' extensions, ".tap, .tzx or .wav".
std::string tapeFormsText();

// Every extension of the picture forms, in table order, one space between.
std::string pictureExtensions();
// The converter's choices of --from (the input forms, pictures as their
// group, then videos) and --to (the output forms, the Save dialog's order first), "a|b|c".
std::string inputFormChoices();
std::string outputFormChoices();
