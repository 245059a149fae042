#pragma once

#include <QImage>
#include <QMainWindow>

#include <array>
#include <memory>

#include "app/Commands.h"
#include "commands/FileCommands.h"
#include "commands/ImportCommand.h"
#include "model/Palette.h"
#include "model/Picture.h"
#include "tools/ToolController.h"
#include "tools/ToolHost.h"
#include "tools/ToolState.h"
#include "tools/ToolTable.h"
#include "view/CanvasDisplay.h"
#include "view/Renderer.h"

class QAction;
class QMenu;
class QToolBar;
class CanvasWidget;
class MenuMarkStyle;
class StatusBarWidget;
class SwatchWidget;

// The painter's one window: tool bar, canvas, swatches and status bar below
// the menu bar. Menu items, tool-bar buttons and shortcuts all end in
// runCommand.
class MainWindow : public QMainWindow, private ToolHost, private CanvasDisplay, private ConversionUi {
public:
    // Dialogs and message boxes go through ui, or through Qt's when it is null.
    explicit MainWindow(FileUi* ui = nullptr);
    ~MainWindow() override;

    void runCommand(int id);
    // As its Draw menu item and its tool-bar button do: forgets a pending
    // anchor and moves the menu's mark.
    void chooseTool(const Tool& tool);
    // Imports a picture, screen or tape by its extension (anything unknown
    // is tried as a picture), asking how a picture is converted. False when
    // it failed (a message box says why) or was cancelled.
    bool importFile(const std::string& name);
    // Opens a file named on the command line: .mrv and .atr as Open reads them
    // (see openNamedFile), any other name as Import reads it.
    void openFile(const QString& name);

    // For the tests and the benchmarks.
    QWidget* clientArea() const { return centralWidget(); }
    CanvasWidget* canvas() const { return canvas_; }
    StatusBarWidget* statusBarWidget() const { return statusBar_; }
    QToolBar* toolBar() const { return toolBar_; }
    SwatchWidget* swatch(int index) const { return swatches_[static_cast<std::size_t>(index)]; }
    QAction* menuAction(int id) const { return menuActions_[static_cast<std::size_t>(id)]; }
    QAction* toolItem(const Tool& tool) const;  // its Draw menu item
    const Picture& picture() const { return core_->picture; }
    const ToolState& toolState() const { return core_->tools; }
    const Renderer& renderer() const { return core_->renderer; }

    // Files dropped on the window: the first opens as openFile opens it, and
    // the status bar says how many more were left.
    void openDropped(const QStringList& names);
    // Imports the picture on the clipboard: image data through the import
    // dialog, a copied file as openDropped opens it.
    void pastePicture();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    struct Core {
        Picture picture;
        ToolState tools;
        Renderer renderer{picture};
        FileChoices files = initialFileChoices();
    };

    void setStatusText(std::string_view text) override;
    void showLeftColor(int index) override;
    void showRightColor(int index) override;
    void showMessage(std::string_view title, std::string_view text) override;
    void showCanvas(const CellMask& changed) override;
    bool chooseConversion(const imaging::Srgb8Image& pixels, imaging::ImportOptions& options) override;
    bool chooseReducedConversion(const imaging::ReducedCopy& preview, imaging::ImportOptions& options) override;
    template <typename Source>
    bool runImportDialog(const Source& source, imaging::ImportOptions& options);
    void noteFrames(int frames) override { importFrames_ = frames; }
    ImportTarget importTarget();

    void centreOnScreen();
    void buildSwatches(QWidget* client);
    void buildMenus();
    void buildShortcuts();
    void buildToolBar(QWidget* client);
    QAction* addMenuItem(QMenu* menu, const char* text, int id, bool checkable);
    template <typename Slot>
    void addToolButton(const char* icon, const char* toolTip, Slot&& slot);
    void chooseView(int id);
    void updateColorTip(int clientX);
    const QImage& swatchImage(int index) const;

    std::unique_ptr<MenuMarkStyle> menuStyle_;  // of the menus
    std::unique_ptr<Core> core_;
    std::unique_ptr<FileUi> ownUi_;
    FileUi* ui_;
    std::unique_ptr<ToolController> controller_;
    std::array<QImage, palette::SlotCount> swatchImages_;
    std::array<SwatchWidget*, palette::EntryCount> swatches_{};
    void updatePasteItem();
    void finishStartUp();

    std::array<QAction*, CommandCount> menuActions_{};
    std::array<QAction*, ToolCount> toolItems_{};  // in the tool table's order
    CanvasWidget* canvas_ = nullptr;
    StatusBarWidget* statusBar_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    bool centredInFrame_ = false;
    bool startUpPending_ = false;
    bool startedUp_ = false;
    int importFrames_ = 1;  // of the picture being imported, for its dialog
};
