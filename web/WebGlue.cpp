// The painter's core as the page drives it: a small C API over the one
// picture, its tools and renderer, the file commands on Emscripten's memory
// file system, and the import's cell sink. The page implements the window's
// interfaces (ToolHost, the display, FileUi's message box) in JavaScript
// through the functions of WebHost.h.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "app/CanvasMouse.h"
#include "app/Commands.h"
#include "commands/FileCommands.h"
#include "commands/OpenNamed.h"
#include "files/FileNames.h"
#include "forms/FormTable.h"
#include "forms/ImportFile.h"
#include "forms/PictureForm.h"
#include "forms/TapeImport.h"
#include "imaging/ImportOptionTable.h"
#include "model/Picture.h"
#include "pipeline/CellSink.h"
#include "pipeline/PictureCells.h"
#include "pipeline/PreviewSink.h"
#include "tools/ToolController.h"
#include "tools/ToolHost.h"
#include "tools/ToolState.h"
#include "tools/ToolTable.h"
#include "view/Renderer.h"
#include "web/PageChoices.h"
#include "web/PageTables.h"
#include "web/WebHost.h"

namespace {

// The window's side of the core, in the page.
class PageHost : public ToolHost, public CanvasDisplay, public FileUi {
public:
    void setStatusText(std::string_view text) override { pageStatusText(text.data(), static_cast<int>(text.size())); }
    void showLeftColor(int index) override { pageShowColor(0, index); }
    void showRightColor(int index) override { pageShowColor(1, index); }
    void showMessage(std::string_view title, std::string_view text) override {
        pageMessage(title.data(), static_cast<int>(title.size()), text.data(), static_cast<int>(text.size()));
    }
    void showCanvas(const CellMask&) override { pageShowCanvas(); }

    // The page asks for the name and form first, in its own dialog, and the
    // command then takes that answer as the dialog's.
    DialogChoice answer;
    DialogChoice openDialog(std::string_view, const std::string&, std::span<const FilterRow>, int) override {
        return std::exchange(answer, {});
    }
    DialogChoice saveDialog(std::string_view, const std::string&, std::span<const FilterRow>, int) override {
        return std::exchange(answer, {});
    }
};

struct Painter {
    Picture picture;
    ToolState tools;
    PageHost host;
    Renderer renderer{picture, &host};
    ToolController controller{picture, tools, renderer, host};
    std::function<void(const CanvasEvent&)> handler = [this](const CanvasEvent& e) { controller.handleCanvasEvent(e); };
    CanvasMouse mouse{handler};
    FileChoices choices = initialFileChoices();
    std::string tables = pageTables();
    std::unique_ptr<decode::CellSink> cells;
    std::unique_ptr<decode::PreviewSink> preview;
    Picture previewPicture;
    Renderer previewRenderer{previewPicture};
};

Painter* painter = nullptr;
std::string savedName;  // of the file last saved

// The new cells and attributes go in as one change the user can undo, as an
// import does on the desktop.
void commit(const Picture& incoming) {
    Picture& picture = painter->picture;
    picture.takeUndoSnapshot();
    picture.cells = incoming.cells;
    std::copy_n(incoming.attributes(), zx::CellCount, picture.attributes());
    picture.undoAvailable = true;
    painter->renderer.redrawView();
}

// The layouts of the rows the browser hands over, by their WebCodecs names.
struct BrowserLayout {
    std::string_view name;
    decode::SampleLayout layout;
};
constexpr BrowserLayout BrowserLayouts[] = {
    {"RGBA", decode::SamplesRgba8},
    {"RGBX", decode::SamplesRgbx8},
    {"BGRA", decode::SamplesBgra8},
    {"BGRX", decode::SamplesBgrx8},
};
decode::SampleLayout rowLayout = decode::SamplesRgba8;  // of the picture being handed on

decode::RowSink* sinkOf(int which) {
    if (which == 0) return painter->preview.get();
    return painter->cells.get();
}

}  // namespace

const imaging::ImportOptions& pageImportOptions() { return painter->choices.importOptions; }

extern "C" {

EMSCRIPTEN_KEEPALIVE void muravaStart() {
    painter = new Painter;
    painter->tools.setLeftColor(0);
    painter->renderer.redrawView();
}

// The UI's tables as JSON: menus, tools, shortcuts, palette, forms, import options.
EMSCRIPTEN_KEEPALIVE const char* muravaTables() { return painter->tables.c_str(); }

EMSCRIPTEN_KEEPALIVE const Pixel* muravaCanvas() { return painter->renderer.canvasImage().pixels.data(); }
EMSCRIPTEN_KEEPALIVE const Pixel* muravaRender() { return painter->renderer.renderImage().pixels.data(); }

// The pointer in canvas pixels, as CanvasMouse takes it from the window.
EMSCRIPTEN_KEEPALIVE void muravaMouseMoved(int x, int y, int buttons) { painter->mouse.moved(x, y, buttons); }
EMSCRIPTEN_KEEPALIVE void muravaMousePressed(int x, int y, int button, int buttons, int doubleClick) {
    painter->mouse.pressed(x, y, button, buttons, doubleClick != 0);
}
EMSCRIPTEN_KEEPALIVE void muravaMouseReleased(int x, int y, int button, int buttons) {
    painter->mouse.released(x, y, button, buttons);
}
EMSCRIPTEN_KEEPALIVE void muravaMouseLeft(int x, int y, int buttons) { painter->mouse.left(x, y, buttons); }

EMSCRIPTEN_KEEPALIVE void muravaSetColor(int button, int index) {
    if (button == 0)
        painter->tools.setLeftColor(index);
    else
        painter->tools.setRightColor(index);
}
EMSCRIPTEN_KEEPALIVE int muravaColor(int button) { return button == 0 ? painter->tools.leftColor : painter->tools.rightColor; }

// The commands without a dialog, as the desktop window runs them; the
// three after it give what the menu marks: the tool, the view, the grid.
EMSCRIPTEN_KEEPALIVE void muravaCommand(int id) {
    Painter& p = *painter;
    switch (id) {
    case CommandNew:
        p.picture.newPicture(p.tools.leftColor);
        p.renderer.updateView();
        break;
    case CommandViewZx:
    case CommandViewIndexed:
        p.renderer.viewMode = id == CommandViewZx ? ViewZx : ViewIndexed;
        p.renderer.updateView();
        break;
    case CommandGrid:
        p.renderer.gridShown = !p.renderer.gridShown;
        p.renderer.updateView();
        break;
    case CommandUndo:
        if (p.picture.restoreUndo()) p.renderer.updateView();
        break;
    default:
        if (const ToolRow* row = pageToolRow(id)) p.tools.selectTool(*row->tool);
        break;
    }
}
EMSCRIPTEN_KEEPALIVE int muravaTool() {
    for (std::size_t k = 0; k < ToolCount; ++k)
        if (ToolRows[k].tool == painter->tools.tool) return pageToolId(k);
    return -1;
}
EMSCRIPTEN_KEEPALIVE int muravaView() { return painter->renderer.viewMode == ViewZx ? CommandViewZx : CommandViewIndexed; }
EMSCRIPTEN_KEEPALIVE int muravaGrid() { return painter->renderer.gridShown ? 1 : 0; }

// A file the page wrote into the working folder, opened by its extension
// as a dropped file is on the desktop; false for one Open does not read.
EMSCRIPTEN_KEEPALIVE int muravaOpen(const char* name) {
    return openNamedFile(painter->host, painter->picture, painter->renderer, name) ? 1 : 0;
}

// Save with the page's answer: row is the Save dialog's line (the desktop's
// forms, then the converter's source forms); the file is written into the
// working folder under its name with the extension forced. Returns that name
// through muravaSavedName, empty when nothing was written.
EMSCRIPTEN_KEEPALIVE int muravaSave(const char* name, int row) {
    Painter& p = *painter;
    savedName.clear();
    const PageSaveRow* save = pageSaveRow(row);
    if (!save) return 0;
    const std::string file = forceExtension(name, save->extension);
    if (save->desktopSlot >= 0) {
        p.host.answer = {name, save->desktopSlot};
        saveCommand(p.choices, p.host, p.picture, p.renderer);
    } else if (!save->write({p.picture, p.renderer.renderImage()}, file)) {
        const FileMessage failure = messageNaming("File error", "cannot write", file);
        p.host.showMessage(failure.title, failure.text);
        return 0;
    }
    FILE* written = std::fopen(file.c_str(), "rb");
    if (!written) return 0;
    std::fclose(written);
    savedName = file;
    return 1;
}
EMSCRIPTEN_KEEPALIVE const char* muravaSavedName() { return savedName.c_str(); }

// A screen or tape file in the working folder, imported as on the desktop:
// one change the user can undo; a failure shows its message.
EMSCRIPTEN_KEEPALIVE int muravaImportAttributes(const char* name) {
    const std::optional<ImportForm> form = importFormOfExtension(lowerExtension(name));
    if (!form || (*form != ImportScreen && *form != ImportTape)) return 0;  // the others are libspectrum's
    const auto incoming = std::make_unique<Picture>(painter->picture);
    const auto failure = *form == ImportScreen ? loadScreenFile(*incoming, name) : loadTapeFile(*incoming, name, TapeFormTap);
    if (failure) {
        painter->host.showMessage(failure->title, failure->text);
        return 0;
    }
    commit(*incoming);
    return 1;
}

// The MIME type of the picture form the first bytes of a file sign (the
// core's own signatures, forms/PictureForm), empty for none of them.
EMSCRIPTEN_KEEPALIVE const char* muravaPictureType(const std::uint8_t* bytes, int count) {
    const FileForm* form = decode::pictureFormOf(bytes, static_cast<std::size_t>(count));
    return form ? form->mimeType.data() : "";
}

// The message of a picture the browser could not decode: 1 not a picture,
// 2 damaged, 3 too large.
EMSCRIPTEN_KEEPALIVE void muravaDecodeFailed(const char* name, int why) {
    const DecodeFailure failure = why == 1 ? DecodeNotPicture : why == 2 ? DecodeDamaged : DecodeTooLarge;
    const FileMessage message = decodeFailureMessage(failure, name);
    painter->host.showMessage(message.title, message.text);
}

// The import's choices, remembered for the run: field by field, as the import
// option table lists them.
EMSCRIPTEN_KEEPALIVE double muravaImportValue(int field) {
    return imaging::importValue(painter->choices.importOptions, static_cast<imaging::ImportField>(field));
}
EMSCRIPTEN_KEEPALIVE void muravaSetImportValue(int field, double value) {
    imaging::setImportValue(painter->choices.importOptions, static_cast<imaging::ImportField>(field), value);
}

// A decoded picture's rows, handed on in strips: sink 0 makes the reduced
// copy the dialog previews on, sink 1 the cells with the remembered choices.
// Rows are 8-bit, four bytes a pixel in the named layout (one of
// BrowserLayouts), straight alpha, sRGB; 0 for a layout not listed.
EMSCRIPTEN_KEEPALIVE int muravaRowsBegin(int sink, int width, int height, const char* layout) {
    const auto known = std::find_if(std::begin(BrowserLayouts), std::end(BrowserLayouts),
                                    [&](const BrowserLayout& row) { return row.name == layout; });
    if (known == std::end(BrowserLayouts)) return 0;
    rowLayout = known->layout;
    Painter& p = *painter;
    if (sink == 0)
        p.preview = std::make_unique<decode::PreviewSink>();
    else
        p.cells = std::make_unique<decode::CellSink>(p.choices.importOptions.fit, p.choices.importOptions.adjustments);
    decode::PictureShape shape;
    shape.width = width;
    shape.height = height;
    sinkOf(sink)->begin(shape);
    return 1;
}
EMSCRIPTEN_KEEPALIVE void muravaRows(int sink, const std::uint8_t* samples, int width, int firstRow, int rows) {
    decode::RowSink* target = sinkOf(sink);
    for (int k = 0; k < rows; ++k) {
        decode::RowSamples row;
        row.samples = samples + static_cast<std::size_t>(k) * static_cast<std::size_t>(width) * 4;
        row.layout = rowLayout;
        target->row(firstRow + k, row);
    }
}

// The dialog's live preview: the reduced copy converted with the choices
// into a picture of its own, which muravaPreviewRender draws in either view.
EMSCRIPTEN_KEEPALIVE void muravaPreviewConvert() {
    Painter& p = *painter;
    setCellIndices(p.previewPicture, decode::convertPicture(p.preview->copy().view(), p.choices.importOptions));
}
EMSCRIPTEN_KEEPALIVE const Pixel* muravaPreviewRender(int zx) {
    Painter& p = *painter;
    p.previewRenderer.viewMode = zx ? ViewZx : ViewIndexed;
    p.previewRenderer.redrawView();
    return p.previewRenderer.renderImage().pixels.data();
}
// The reduced copy itself, RGBA, for the dialog's thumbnail.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* muravaPreviewPixels() { return painter->preview->copy().rgba.data(); }
EMSCRIPTEN_KEEPALIVE int muravaPreviewWidth() { return painter->preview->copy().width; }
EMSCRIPTEN_KEEPALIVE int muravaPreviewHeight() { return painter->preview->copy().height; }

// Every row has come into sink 1: the cells go into the picture as one
// change; 0 when the rows were not all there.
EMSCRIPTEN_KEEPALIVE int muravaRowsCommit() {
    Painter& p = *painter;
    if (!p.cells || !p.cells->complete()) return 0;
    const imaging::ImportOptions& options = p.choices.importOptions;
    const auto incoming = std::make_unique<Picture>(p.picture);
    setCellIndices(*incoming, imaging::matchAverages(p.cells->averages(imaging::padLinearOf(options)), options));
    commit(*incoming);
    p.cells.reset();
    p.preview.reset();
    return 1;
}

}  // extern "C"
