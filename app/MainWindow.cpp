#include "app/MainWindow.h"

#include <utility>

#include <QActionGroup>
#include <QLayout>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QWindow>

#include "MuravaVersion.h"
#include "app/Application.h"
#include "app/CanvasWidget.h"
#include "app/Commands.h"
#include "app/ImportDialog.h"
#include "app/MenuMarkStyle.h"
#include "app/QtFileUi.h"
#include "app/StatusBarWidget.h"
#include "app/SwatchWidget.h"
#include "app/ToolIcons.h"
#include "commands/OpenNamed.h"
#include "view/RgbImage.h"

namespace {

constexpr int WindowWidth = 640;
constexpr int WindowHeight = 480;  // the menu bar takes its height from this
constexpr QPoint CanvasAt{30, 0};

// The area below the menu bar; it keeps the status bar along its bottom.
class ClientArea : public QWidget {
public:
    using QWidget::QWidget;
    StatusBarWidget* statusBar = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override {
        if (statusBar) statusBar->setGeometry(0, height() - StatusBarWidget::Height, width(), StatusBarWidget::Height);
    }
};

// The local files among what is dragged or copied, in their order.
QStringList localFiles(const QMimeData* data) {
    QStringList names;
    if (!data || !data->hasUrls()) return names;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) names << url.toLocalFile();
    return names;
}

bool holdsPicture(const QMimeData* data) { return data && (data->hasImage() || !localFiles(data).isEmpty()); }

bool isPointerEvent(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove || type == QEvent::Leave;
}

}  // namespace

// The icons are compiled into the shell library, whose resources must be
// registered by hand.
static void initResources() { Q_INIT_RESOURCE(murava); }

// The core is default-initialised: each member initialises itself, and
// zeroing its megabytes of images first would only delay the first paint.
MainWindow::MainWindow(FileUi* ui)
    : core_(std::make_unique_for_overwrite<Core>()),
      ownUi_(ui ? nullptr : std::make_unique<QtFileUi>(this)),
      ui_(ui ? ui : ownUi_.get()) {
    initResources();
    controller_ = std::make_unique<ToolController>(core_->picture, core_->tools, core_->renderer,
                                                   static_cast<ToolHost&>(*this));
    core_->renderer.setDisplay(this);

    setWindowTitle(QStringLiteral("Murava painter ") + QString::fromLatin1(MuravaVersion));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(WindowWidth, WindowHeight);

    auto* client = new ClientArea(this);
    setCentralWidget(client);
    canvas_ = new CanvasWidget(core_->renderer.canvasImage(), client);
    canvas_->move(CanvasAt);
    canvas_->setEventHandler([this](const CanvasEvent& event) { controller_->handleCanvasEvent(event); });
    buildSwatches(client);
    buildMenus();
    buildShortcuts();
    buildToolBar(client);
    menuAction(CommandViewIndexed)->setChecked(true);

    statusBar_ = new StatusBarWidget(client);
    client->statusBar = statusBar_;
    core_->tools.setLeftColor(0);
    statusBar_->setFieldImage(0, swatchImage(0));
    statusBar_->setFieldImage(1, swatchImage(0));
    chooseTool(*core_->tools.tool);  // the pen, which the tool state starts with
    core_->renderer.redrawView();

    // Raw mouse moves over any part of the window drive the colour tooltip.
    for (QWidget* child : findChildren<QWidget*>()) child->setMouseTracking(true);
    qApp->installEventFilter(this);

    setAcceptDrops(true);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &MainWindow::updatePasteItem);
    for (QObject* menu : menuAction(CommandPastePicture)->associatedObjects())
        if (auto* fileMenu = qobject_cast<QMenu*>(menu)) connect(fileMenu, &QMenu::aboutToShow, this, &MainWindow::updatePasteItem);
    // The paste item is set by finishStartUp: the first paint does not show the menu.

    centreOnScreen();
}

// With the outer size, frame included: the window manager adds the frame
// only once the window is shown, and then the window is centred once more.
void MainWindow::centreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    const QSize outer = frameGeometry().size();
    move(area.x() + (area.width() - std::min(area.width(), outer.width())) / 2,
         area.y() + (area.height() - std::min(area.height(), outer.height())) / 2);
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (centredInFrame_ || frameGeometry().size() == size()) return;
    centredInFrame_ = true;
    centreOnScreen();
}

// The menus go first: they use the style this window owns.
MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    delete menuWidget();
}

void MainWindow::buildSwatches(QWidget* client) {
    for (int i = 0; i < palette::SlotCount; ++i) {
        swatchImages_[static_cast<std::size_t>(i)] = QImage(16, 16, QImage::Format_RGB32);
        swatchImages_[static_cast<std::size_t>(i)].fill(pixelOf(palette::displayColor(i)));
    }
    for (int i = 0; i < palette::EntryCount; ++i) {
        auto* swatch = new SwatchWidget(i, swatchImages_[static_cast<std::size_t>(i)], client);
        swatch->move((i % 36) * 17, 385 + 17 * (i / 36));
        connect(swatch, &SwatchWidget::leftClicked, this, [this](int index) {
            core_->tools.setLeftColor(index);
            statusBar_->setFieldImage(0, swatchImage(index));
        });
        connect(swatch, &SwatchWidget::rightClicked, this, [this](int index) {
            core_->tools.setRightColor(index);
            statusBar_->setFieldImage(1, swatchImage(index));
        });
        swatches_[static_cast<std::size_t>(i)] = swatch;
    }
}

void MainWindow::buildMenus() {
    QMenu* menus[std::size(MenuTitles)];
    menuStyle_ = std::make_unique<MenuMarkStyle>();
    for (std::size_t m = 0; m < std::size(MenuTitles); ++m) {
        menus[m] = menuBar()->addMenu(QString::fromLatin1(MenuTitles[m]));
        menus[m]->setStyle(menuStyle_.get());
    }
    auto* views = new QActionGroup(this);
    for (const MenuRow& row : MenuRows) {
        if (!row.text) {
            menus[row.menu]->addSeparator();
            continue;
        }
        const bool isView = row.id == CommandViewZx || row.id == CommandViewIndexed;
        QAction* action = addMenuItem(menus[row.menu], row.text, row.id, isView || row.id == CommandGrid);
        if (isView) views->addAction(action);
    }
    for (std::size_t i = 0; i < ToolCount; ++i) {
        const Tool& tool = *ToolRows[i].tool;
        QAction* item = menus[DrawMenu]->addAction(QString::fromLatin1(ToolRows[i].menuText));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, &tool] { chooseTool(tool); });
        toolItems_[i] = item;
    }
}

QAction* MainWindow::addMenuItem(QMenu* menu, const char* text, int id, bool checkable) {
    QAction* action = menu->addAction(QString::fromLatin1(text));
    connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
    action->setCheckable(checkable);
    menuActions_[static_cast<std::size_t>(id)] = action;
    return action;
}

void MainWindow::buildShortcuts() {
    for (const ShortcutRow& row : ShortcutRows) {
        auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(row.keys)), this);
        const int id = row.id;
        connect(shortcut, &QShortcut::activated, this, [this, id] { runCommand(id); });
    }
}

// One column of plain push buttons; the menu's marks show the current tool.
void MainWindow::buildToolBar(QWidget* client) {
    toolBar_ = new QToolBar(client);
    toolBar_->setOrientation(Qt::Vertical);
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setIconSize(QSize(16, 16));
    toolBar_->layout()->setContentsMargins(2, 2, 2, 2);  // so the column stays left of the canvas at x = 30
    for (const ToolRow* row : ToolBarOrder) {
        const Tool& tool = *row->tool;
        addToolButton(row->icon, row->toolTip, [this, &tool] { chooseTool(tool); });
    }
    for (const ToolButtonRow& row : CommandButtonRows) {
        const int id = row.id;
        addToolButton(row.icon, row.toolTip, [this, id] { runCommand(id); });
    }
    toolBar_->setGeometry(QRect(QPoint(0, 0), toolBar_->sizeHint()));
}

template <typename Slot>
void MainWindow::addToolButton(const char* icon, const char* toolTip, Slot&& slot) {
    QAction* action = toolBar_->addAction(toolIcon(icon), QString::fromLatin1(toolTip));
    action->setToolTip(QString::fromLatin1(toolTip));
    connect(action, &QAction::triggered, this, std::forward<Slot>(slot));
}

void MainWindow::runCommand(int id) {
    Core& core = *core_;
    switch (id) {
    case CommandNew:
        core.picture.newPicture(core.tools.leftColor);
        core.renderer.updateView();
        break;
    case CommandOpen: openCommand(core.files, *ui_, core.picture, core.renderer); break;
    case CommandImport: importCommand(core.files, importTarget()); break;
    case CommandPastePicture: pastePicture(); break;
    case CommandSave: saveCommand(core.files, *ui_, core.picture, core.renderer); break;
    case CommandQuit: close(); break;
    case CommandViewZx:
    case CommandViewIndexed: chooseView(id); break;
    case CommandGrid:
        core.renderer.gridShown = !core.renderer.gridShown;
        menuAction(CommandGrid)->setChecked(core.renderer.gridShown);
        core.renderer.updateView();
        break;
    case CommandUndo:
        if (core.picture.restoreUndo()) core.renderer.updateView();
        break;
    default: break;  // a number that names no command
    }
}

void MainWindow::openFile(const QString& name) {
    const std::string file = name.toStdString();
    // Any other name is imported: .scr and .tap by their extension, the rest as a picture.
    if (!openNamedFile(*ui_, core_->picture, core_->renderer, file)) (void)importFile(file);
}

// Only files are taken; anything else (text, say) is refused without a word.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (localFiles(event->mimeData()).isEmpty()) return event->ignore();
    event->acceptProposedAction();
}

// The drop is answered at once and the file opened after it, so the program
// the files came from is not kept waiting while a dialog runs.
void MainWindow::dropEvent(QDropEvent* event) {
    const QStringList names = localFiles(event->mimeData());
    if (names.isEmpty()) return event->ignore();
    event->acceptProposedAction();
    QTimer::singleShot(0, this, [this, names] { openDropped(names); });
}

void MainWindow::openDropped(const QStringList& names) {
    if (names.isEmpty()) return;
    openFile(names.first());
    if (names.size() == 2) setStatusText("1 more file was left");
    if (names.size() > 2) setStatusText(QStringLiteral("%1 more files were left").arg(names.size() - 1).toStdString());
}

// A copied file before image data: it is the picture itself, with all its
// pixels and its orientation. It opens as a dropped one does.
void MainWindow::pastePicture() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (const QStringList names = localFiles(data); !names.isEmpty()) {
        openFile(names.first());
        return;
    }
    if (!data || !data->hasImage()) return;
    const QImage image = qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGBA8888);
    if (image.isNull()) return;
    const imaging::Srgb8Image pixels{image.constBits(), image.width(), image.height(), image.bytesPerLine(),
                                     imaging::PixelRgba};
    (void)importPixels(core_->files, importTarget(), pixels);
}

// What the first paint does not need: the icon rendered for the window
// system, and a look at the clipboard (the File menu looks again as it opens).
void MainWindow::finishStartUp() {
    if (startedUp_) return;
    startedUp_ = true;
    setApplicationIcon();
    updatePasteItem();
}

// Greyed while the clipboard holds no picture.
void MainWindow::updatePasteItem() {
    menuAction(CommandPastePicture)->setEnabled(holdsPicture(QGuiApplication::clipboard()->mimeData()));
}

// Choosing a tool forgets a pending anchor and redraws nothing.
void MainWindow::chooseTool(const Tool& tool) {
    core_->tools.selectTool(tool);
    for (std::size_t i = 0; i < ToolCount; ++i) toolItems_[i]->setChecked(ToolRows[i].tool == &tool);
}

QAction* MainWindow::toolItem(const Tool& tool) const {
    for (std::size_t i = 0; i < ToolCount; ++i)
        if (ToolRows[i].tool == &tool) return toolItems_[i];
    return nullptr;
}

void MainWindow::chooseView(int id) {
    menuAction(id)->setChecked(true);
    core_->renderer.viewMode = id == CommandViewZx ? ViewZx : ViewIndexed;
    core_->renderer.updateView();
}

const QImage& MainWindow::swatchImage(int index) const {
    return swatchImages_[static_cast<std::size_t>(index >= 0 && index < palette::SlotCount ? index : palette::SlotCount - 1)];
}

void MainWindow::setStatusText(std::string_view text) { statusBar_->setText(text); }
void MainWindow::showLeftColor(int index) { statusBar_->setFieldImage(0, swatchImage(index)); }
void MainWindow::showRightColor(int index) { statusBar_->setFieldImage(1, swatchImage(index)); }
void MainWindow::showMessage(std::string_view title, std::string_view text) { ui_->showMessage(title, text); }
void MainWindow::showCanvas(const CellMask& changed) { canvas_->showCells(changed); }

ImportTarget MainWindow::importTarget() {
    return {core_->picture, core_->renderer, *ui_, static_cast<ConversionUi&>(*this)};
}

bool MainWindow::importFile(const std::string& name) { return importPath(core_->files, importTarget(), name); }

// The import dialog on whatever it previews from; options take the choice on OK.
template <typename Source>
bool MainWindow::runImportDialog(const Source& source, imaging::ImportOptions& options) {
    ImportDialog dialog(source, options, this);
    dialog.showFrameCount(std::exchange(importFrames_, 1));
    if (dialog.exec() != QDialog::Accepted) return false;
    options = dialog.options();
    return true;
}

bool MainWindow::chooseConversion(const imaging::Srgb8Image& pixels, imaging::ImportOptions& options) {
    return runImportDialog(pixels, options);
}

bool MainWindow::chooseReducedConversion(const imaging::ReducedCopy& preview, imaging::ImportOptions& options) {
    return runImportDialog(preview, options);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == canvas_ && event->type() == QEvent::Paint && !startUpPending_) {
        startUpPending_ = true;  // once the first paint is on the screen
        QTimer::singleShot(0, this, [this] { finishStartUp(); });
    }
    if (watched == this && event->type() == QEvent::WindowActivate) finishStartUp();  // or active before it
    if (watched == windowHandle() && isPointerEvent(event->type())) canvas_->takeWindowMouse(event);
    if (event->type() == QEvent::MouseMove && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this) {
        const QPoint at = centralWidget()->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        updateColorTip(centralWidget()->rect().contains(at) ? at.x() : -1);
    }
    return QMainWindow::eventFilter(watched, event);
}

// Over field 0 the left colour, over field 1 the right one, nothing from
// x = 33 on; the borders x <= 0, 16 and 32 keep the text as it was.
void MainWindow::updateColorTip(int clientX) {
    QString text;
    if (clientX >= 1 && clientX <= 15)
        text = QStringLiteral("Left:%1").arg(core_->tools.leftColor);
    else if (clientX >= 17 && clientX <= 31)
        text = QStringLiteral("Right:%1").arg(core_->tools.rightColor);
    else if (clientX <= 32)
        return;
    if (text == statusBar_->toolTip()) return;
    statusBar_->setToolTip(text);
    if (text.isEmpty() && QToolTip::isVisible()) QToolTip::hideText();
}
