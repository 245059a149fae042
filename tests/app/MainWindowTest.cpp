// The real window on the offscreen platform, driven with Qt Test.
#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QLineEdit>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <tuple>

#include "support/FakeFileUi.h"
#include "support/TempDir.h"
#include "app/CanvasWidget.h"
#include "app/Commands.h"
#include "app/LeanStyle.h"
#include "app/MainWindow.h"
#include "app/QtFileUi.h"
#include "app/StatusBarWidget.h"
#include "app/SwatchWidget.h"
#include "app/ToolIcons.h"
#include "forms/FormTable.h"
#include "model/Palette.h"

// Drives a whole painter window through simulated mouse, keyboard and menu input, then checks the
// picture, the rendered pixels, the menus and the files written. Qt Test calls init before each
// private slot and cleanup after it, so a test starts with a fresh window and a fresh fake file
// interface. Input goes in through widgets, actions or runCommand, and results are read back
// through the window's accessors. The later tests put Qt's real dialogs on screen instead of the
// fake, and answer them from timers because the call that opens a dialog blocks until it closes.
class MainWindowTest : public QObject {
    Q_OBJECT

    FakeFileUi ui;
    // Declared after ui because the window is given a pointer to it: members are destroyed in
    // reverse order, so the window goes first.
    std::unique_ptr<MainWindow> window;

    // Looked up on each call rather than stored, since init builds a new window for each test and
    // a kept pointer would dangle.
    CanvasWidget* canvas() const { return window->canvas(); }
    // A cell covers 16 x 16 canvas pixels, so cell (2, 1) has its centre at (40, 24). Aiming at
    // the middle keeps a click well clear of the neighbouring cells.
    QPoint cellCentre(int x, int y) const { return {16 * x + 8, 16 * y + 8}; }
    // A press and release on the same cell. The position is relative to the canvas, not to the
    // window.
    void clickCell(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(canvas(), button, {}, cellCentre(x, y));
    }
    // Hands the event straight to the target, so a position outside the widget is delivered
    // unchanged. The argument held is the set of buttons down after the event, as Qt reports it: a
    // press includes its own button, a release no longer does, and a move has NoButton as its
    // button but may still have buttons held.
    void sendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    // The Save or Open button of Qt's file dialog, clicked.
    static void clickAccept(QFileDialog* dialog) {
        // The box is found by the object name Qt gives it inside its own dialog, which only exists
        // in Qt's widget dialog and not in a native one.
        auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QVERIFY(box);
        // Chosen by role and not by label, so the same helper serves the saving and the opening
        // dialog.
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) return QTest::mouseClick(button, Qt::LeftButton);
        // QVERIFY and QFAIL return only from the function they stand in, so after a failure here
        // the caller carries on with the dialog still open. That is why callers check whether it
        // is visible afterwards.
        QFAIL("no Save or Open button");
    }
    // Reads the image the renderer drew, in canvas pixels, without going through the screen.
    // Divide by 16 to get the cell.
    Pixel canvasPixel(int x, int y) const { return window->renderer().canvasImage().at(x, y); }
    QString statusTip() const { return window->statusBarWidget()->toolTip(); }

private slots:
    void init() {
        // The fake is emptied before the window is built, so answers, calls and messages left by
        // the previous test cannot leak into this one.
        ui = FakeFileUi{};
        window = std::make_unique<MainWindow>(&ui);
        window->show();
        QApplication::setActiveWindow(window.get());
        // Shortcuts fire only in an active window, so the tests that press Ctrl+S or Ctrl+Z depend
        // on this wait.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // Also runs after a test that has already destroyed the window itself; resetting an empty
    // pointer does nothing.
    void cleanup() { window.reset(); }

    void startsWithTheWindowLaidOut() {
        QCOMPARE(window->windowTitle(), QStringLiteral("Murava painter 0.9a"));
        QVERIFY(!window->windowIcon().pixmap(QSize(32, 32)).isNull());
        // Equal minimum and maximum sizes make the window impossible to resize, which is why the
        // positions below can be exact numbers.
        QCOMPARE(window->minimumSize(), QSize(640, 480));
        QCOMPARE(window->maximumSize(), QSize(640, 480));
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
        QWidget* client = window->clientArea();
        QCOMPARE(client->width(), 640);
        QCOMPARE(client->height(), 480 - window->menuBar()->height());
        // The canvas is 32 x 24 cells of 16 pixels, 512 x 384, and starts at x = 30 to leave the
        // left strip to the tool bar.
        QCOMPARE(canvas()->geometry(), QRect(30, 0, 512, 384));
        // Two rows of 36 swatches on a 17 pixel pitch, 16 for the swatch and 1 for the gap: number
        // 35 is at 35 * 17 = 595, and number 36 starts the second row at 385 + 17 = 402. Checking
        // the ends of both rows pins down the whole grid.
        const std::pair<int, QPoint> swatches[] = {{0, {0, 385}}, {35, {595, 385}}, {36, {0, 402}}, {71, {595, 402}}};
        for (auto [index, at] : swatches) QCOMPARE(window->swatch(index)->geometry(), QRect(at, QSize(16, 16)));
        QCOMPARE(window->swatch(7)->toolTip(), QStringLiteral("color 7"));
        QCOMPARE(window->swatch(71)->toolTip(), QStringLiteral("color 71"));
        StatusBarWidget* status = window->statusBarWidget();
        QCOMPARE(status->geometry(), QRect(0, client->height() - 30, 640, 30));
        QCOMPARE(status->fieldRect(0).left(), 0);
        // QRect::right() is the last column inside the rectangle, so a field from 0 to 15 is 16
        // pixels wide.
        QCOMPARE(status->fieldRect(0).right(), 15);
        QCOMPARE(status->fieldRect(1).right(), 31);
        QCOMPARE(status->fieldRect(2).right(), 201);
        QCOMPARE(status->text(), QString());
        QCOMPARE(window->toolState().tool, static_cast<const Tool*>(&penTool));
        QCOMPARE(window->renderer().viewMode, ViewIndexed);
        QCOMPARE(canvasPixel(0, 0), White);  // the hover frame on cell (0, 0)
        // One pixel further in is already black, so the hover frame is a single pixel thick.
        QCOMPARE(canvasPixel(1, 1), Black);
    }

    void menusHaveTheirItemsMarksAndShortcuts() {
        // Menu titles and their items go into one flat list in display order, with "-" for a
        // separator, so a single comparison catches a missing, extra or misplaced entry.
        QStringList seen;
        for (QAction* menu : window->menuBar()->actions()) {
            seen << menu->text();
            for (QAction* item : menu->menu()->actions()) seen << (item->isSeparator() ? QStringLiteral("-") : item->text());
        }
        // The text after the tab is only what the menu shows in its shortcut column; it binds no
        // key. The keys themselves are checked further down.
        QStringList expected = {
            "File", "New\tCtrl+N", "Open\tCtrl+O", "Import...\tCtrl+I", "Paste Picture\tCtrl+V", "Save\tCtrl+S", "-",
            "Quit\tCtrl+Q",
            "View", "ZX", "mrv", "-", "Grid",
            "Draw", "Undo\tCtrl+Z", "-",
        };
        // The tool items come from the table, so a new row there extends the expected menu without
        // an edit here.
        for (const ToolRow& row : ToolRows) expected << QString::fromLatin1(row.menuText);  // "Pen", "Pick Color", ...
        QCOMPARE(seen, expected);
        QVERIFY(window->menuAction(CommandViewIndexed)->isChecked());
        QVERIFY(!window->menuAction(CommandViewZx)->isChecked());
        QVERIFY(!window->menuAction(CommandGrid)->isChecked());
        QVERIFY(window->toolItem(penTool)->isChecked());
        for (const Tool* tool : std::initializer_list<const Tool*>{&pickColorTool, &lineTool, &fillTool, &circleTool})
            QVERIFY(!window->toolItem(*tool)->isChecked());
        QStringList keys;
        // findChildren lists siblings in the order they were created, so the comparison depends on
        // the order in which the window makes its shortcuts.
        for (QShortcut* s : window->findChildren<QShortcut*>()) keys << s->key().toString();
        QCOMPARE(keys, (QStringList{"Ctrl+O", "Ctrl+S", "Ctrl+N", "Ctrl+Q", "Ctrl+Z", "Ctrl+I", "Ctrl+V"}));
        // The keys belong to the QShortcut objects alone. If an action claimed the same key too,
        // Qt would treat the press as ambiguous and trigger neither.
        for (QAction* a : window->findChildren<QAction*>()) QVERIFY(a->shortcut().isEmpty());
    }

    // Rendered as the user sees them: a mark before a checked item, nothing
    // at all before an unchecked one (Fusion would draw an empty box there).
    void menuMarksShowOnlyOnCheckedItems() {
        // The pixel columns measured below fit the menu layout of Fusion, so the test first makes
        // sure that style is in use.
        QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
        // Moves the mark away from the pen, the tool chosen at start, so the test also sees that
        // the old mark disappears.
        window->chooseTool(lineTool);
        // The menu number is the position in the menu bar, 1 for View and 2 for Draw. The third
        // value does not count for the Grid row, whose expected state comes from the loop below.
        const std::tuple<int, QAction*, bool> rows[] = {
            // menu, item, checked
            {1, window->menuAction(CommandViewZx), false},  {1, window->menuAction(CommandViewIndexed), true},
            {1, window->menuAction(CommandGrid), false},    {2, window->toolItem(penTool), false},
            {2, window->toolItem(pickColorTool), false},    {2, window->toolItem(lineTool), true},
            {2, window->toolItem(fillTool), false},         {2, window->toolItem(circleTool), false},
            {2, window->menuAction(CommandUndo), false},
        };
        for (bool grid : {false, true}) {
            // The command toggles the grid, so it runs once, at the start of the second round.
            if (grid) window->runCommand(CommandGrid);
            for (const auto& [menuIndex, item, checkedTool] : rows) {
                QMenu* menu = window->menuBar()->actions()[menuIndex]->menu();
                // The menu has not been popped up, so it must be given its size before its rows
                // have positions and it can be grabbed.
                menu->adjustSize();
                const QImage shown = menu->grab().toImage();
                const QRect row = menu->actionGeometry(item);
                // A point close to the right end of the row, beyond the text, serves as the
                // background colour to compare with.
                const QRgb blank = shown.pixel(row.right() - 3, row.center().y());
                int marked = 0;  // pixels of the mark column that are not background
                // Leaves out the first and last line of the row and looks at 19 columns, left + 3
                // to left + 21, which lie before the item's text.
                for (int y = row.top() + 1; y < row.bottom(); ++y)
                    for (int x = row.left() + 3; x < row.left() + 22; ++x) marked += shown.pixel(x, y) != blank;
                const bool checked = item == window->menuAction(CommandGrid) ? grid : checkedTool;
                QCOMPARE(item->isChecked(), checked);
                if (checked)
                    QVERIFY2(marked > 8, qPrintable(item->text()));
                else
                    QVERIFY2(marked == 0, qPrintable(item->text()));
            }
        }
    }

    void toolBarIsOneColumnOfButtons() {
        QToolBar* bar = window->toolBar();
        QCOMPARE(bar->pos(), QPoint(0, 0));
        // The canvas begins at x = 30, so the bar must end at column 29 or earlier.
        QVERIFY(bar->geometry().right() < 30);
        QStringList tips;
        // Starts below zero so that a first button at y = 0 passes the strictly increasing check.
        int lastY = -1;
        for (QAction* a : bar->actions()) {
            tips << a->toolTip();
            QVERIFY(!a->isCheckable());
            QVERIFY(!a->icon().pixmap(QSize(16, 16)).isNull());  // the SVG really renders
            QWidget* button = bar->widgetForAction(a);
            // The same x for each button together with a growing y is what makes this one column.
            QCOMPARE(button->x(), bar->widgetForAction(bar->actions().first())->x());
            QVERIFY(button->y() > lastY);
            lastY = button->y();
        }
        QStringList expected;  // "Draw Line", "Draw Circle", "Pick Color", "Pen Tool", "Flood Fill", "Undo"
        // The bar shows the tools first, in their own order, and the command buttons after them.
        // The search for the circle button below relies on this: a position in ToolBarOrder is
        // also a position among the bar's actions.
        for (const ToolRow* row : ToolBarOrder) expected << QString::fromLatin1(row->toolTip);
        for (const ToolButtonRow& row : CommandButtonRows) expected << QString::fromLatin1(row.toolTip);
        QCOMPARE(tips, expected);
        // A button and the menu choose the same tool.
        int circleButton = 0;
        while (ToolBarOrder[static_cast<std::size_t>(circleButton)]->tool != &circleTool) ++circleButton;
        // A real click on the button's widget and not a trigger of the action, so the path from
        // the mouse to the tool is covered too.
        QTest::mouseClick(bar->widgetForAction(bar->actions()[circleButton]), Qt::LeftButton);
        QCOMPARE(window->toolState().tool, static_cast<const Tool*>(&circleTool));
        QVERIFY(window->toolItem(circleTool)->isChecked());
        QVERIFY(!window->toolItem(penTool)->isChecked());
    }

    // Each row of the tool table is a Draw menu item and a tool-bar button,
    // in their places, and either chooses the row's tool alone.
    void toolTableReachesTheToolBarAndTheDrawMenu() {
        const QList<QAction*> buttons = window->toolBar()->actions();
        QList<QAction*> draw = window->menuBar()->actions()[DrawMenu]->menu()->actions();
        // Undo and a separator come before the tools, so the list is cut to its last entries, one
        // for each table row.
        draw = draw.mid(draw.size() - qsizetype(std::size(ToolRows)));  // the tools end the menu
        for (qsizetype i = 0; i < qsizetype(std::size(ToolRows)); ++i) {
            const ToolRow& tool = ToolRows[i];
            QAction* item = draw[i];
            QCOMPARE(item->text(), QString::fromLatin1(tool.menuText));
            QVERIFY(item->isCheckable());
            QCOMPARE(window->toolItem(*tool.tool), item);
            // The bar has an order of its own, so a row states its button's position, while its
            // place in the menu is its place in the table.
            QAction* button = buttons[tool.button];
            QCOMPARE(button->toolTip(), QString::fromLatin1(tool.toolTip));
            QCOMPARE(button->icon().pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32),
                     toolIconImage(tool.icon, 16).convertToFormat(QImage::Format_ARGB32));
            // The button fires when the item has just chosen the same tool, so the second round
            // also shows that choosing a tool again leaves its mark on and does not toggle it off.
            for (QAction* chooser : {item, button}) {
                window->runCommand(CommandUndo);  // anything but a tool in between
                chooser->trigger();
                QCOMPARE(window->toolState().tool, tool.tool);
                for (const ToolRow& other : ToolRows) QCOMPARE(window->toolItem(*other.tool)->isChecked(), other.tool == tool.tool);
            }
        }
        // With each tool row matched to a button above, the equal count leaves no room for an
        // extra button.
        QCOMPARE(buttons.size(), qsizetype(std::size(ToolRows) + std::size(CommandButtonRows)));
    }

    // The application's style draws as the default style does, but gives the
    // overflow buttons of the menu bar and the tool bar, which never show, no
    // icon: the window looks the same under either.
    void leanStyleLooksAsTheDefaultStyle() {
        LeanStyle lean;
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
        for (auto icon : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
            QVERIFY(lean.standardIcon(icon).isNull());
            QVERIFY(!fusion->standardIcon(icon).isNull());
        }
        // An ordinary icon and the palette must match, which shows that only the two overflow
        // icons are held back.
        QCOMPARE(lean.standardIcon(QStyle::SP_ArrowUp).pixmap(16, 16).toImage(),
                 fusion->standardIcon(QStyle::SP_ArrowUp).pixmap(16, 16).toImage());
        QCOMPARE(lean.standardPalette(), fusion->standardPalette());
        // The window from init goes away first, so that each painter below is created and shown
        // under the style being compared.
        window.reset();
        QImage shown[2];
        for (int i = 0; i < 2; ++i) {
            // The application takes ownership of the style it is given and deletes it when another
            // replaces it. Fusion comes second, so the tests that follow run under it again.
            if (i == 0) QApplication::setStyle(new LeanStyle);
            else QApplication::setStyle(QStringLiteral("fusion"));
            MainWindow painter(&ui);
            painter.show();
            // Grabbing only after the window is exposed compares finished layouts.
            QVERIFY(QTest::qWaitForWindowExposed(&painter));
            shown[i] = painter.grab().toImage();
        }
        QCOMPARE(shown[0], shown[1]);
    }

    // Every icon the tables name is made in each size, and its pixels are the
    // SVG as Qt renders it, up to the rounding of semi-transparent edge pixels.
    void toolIconsLookAsTheirSvgs() {
        QStringList names;
        for (const ToolRow& row : ToolRows) names << QString::fromLatin1(row.icon);
        for (const ToolButtonRow& row : CommandButtonRows) names << QString::fromLatin1(row.icon);
        for (const QString& name : names)
            for (int size : {16, 24, 32}) {
                // Both images are brought to the same format first, so that pixel() returns
                // channels with the same meaning on both sides.
                const QImage made = toolIconImage(qPrintable(name), size).convertToFormat(QImage::Format_ARGB32);
                QVERIFY2(!made.isNull(), qPrintable(name));
                const QImage svg = QIcon(QStringLiteral(MURAVA_ICONS_DIR "/%1.svg").arg(name))
                                       .pixmap(QSize(size, size))
                                       .toImage()
                                       .convertToFormat(QImage::Format_ARGB32);
                QCOMPARE(made.size(), svg.size());
                // Holds the largest difference found in a single channel, with alpha at shift 24
                // and blue at shift 0. A channel of 0x80 against 0x82 differs by 2 and passes;
                // 0x83 would fail.
                int worst = 0;
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x)
                        for (int shift : {0, 8, 16, 24})
                            worst = std::max(worst, std::abs(int(made.pixel(x, y) >> shift & 0xFF) - int(svg.pixel(x, y) >> shift & 0xFF)));
                QVERIFY2(worst <= 2, qPrintable(QStringLiteral("%1 at %2: %3").arg(name).arg(size).arg(worst)));
            }
    }

    void lineWithTwoClicksShowsOnTheCanvas() {
        QTest::mouseClick(window->swatch(11), Qt::LeftButton);  // bright white
        window->toolItem(lineTool)->trigger();
        // With the line tool the first click only sets the anchor; the second one draws.
        clickCell(0, 0);
        QCOMPARE(window->statusBarWidget()->text(), QStringLiteral("0:0(0)"));
        clickCell(6, 3);
        QCOMPARE(window->statusBarWidget()->text(), QStringLiteral("6:3(0)"));
        QCOMPARE(window->picture().cellAt(6, 3), 11);
        // A cell in the middle of the line. From (0, 0) to (6, 3) the exact height at x = 3 is
        // 1.5, and the line takes row 1 there.
        QCOMPARE(window->picture().cellAt(3, 1), 11);
        // Five pixels into the cell, (101, 53), away from the edge pixels where the hover frame
        // and the grid are drawn. The next check looks at the same column in row 0, which the line
        // does not touch at that point.
        QCOMPARE(canvasPixel(16 * 6 + 5, 16 * 3 + 5), White);
        QCOMPARE(canvasPixel(16 * 6 + 5, 16 * 0 + 5), Black);
        QVERIFY(window->picture().undoAvailable);
    }

    void penPaintsWithPressMoveAndRelease() {
        // Different colours on the two buttons, so that a cell shows which button painted it.
        QTest::mouseClick(window->swatch(20), Qt::LeftButton);
        QTest::mouseClick(window->swatch(40), Qt::RightButton);
        QTest::mousePress(canvas(), Qt::LeftButton, {}, cellCentre(1, 1));
        QCOMPARE(window->picture().cellAt(1, 1), 0);  // nothing on press
        QTest::mouseMove(canvas(), cellCentre(2, 1));
        // At x = 600 the pointer is past the 512 columns of the canvas. The stroke has to survive
        // this and go on when the pointer comes back.
        QTest::mouseMove(canvas(), QPoint(600, 24));  // off the canvas, the button still held
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, cellCentre(3, 1));
        QCOMPARE(window->picture().cellAt(2, 1), 20);
        QCOMPARE(window->picture().cellAt(3, 1), 20);
        QCOMPARE(window->statusBarWidget()->text(), QStringLiteral("3:1"));
        // No movement this time: a plain click paints its cell as well, with the colour of the
        // button used.
        clickCell(5, 5, Qt::RightButton);
        QCOMPARE(window->picture().cellAt(5, 5), 40);
        QCOMPARE(canvasPixel(16 * 5 + 4, 16 * 5 + 4), pixelOf(palette::displayColor(40)));
    }

    void releaseOffTheCanvasIsNoClick() {
        sendMouse(canvas(), QEvent::MouseButtonPress, cellCentre(4, 4), Qt::LeftButton, Qt::LeftButton);
        // Makes the left colour 11 while the press is pending. An empty picture is all zeros, so a
        // cell painted by mistake would now stand out.
        QTest::mouseClick(window->swatch(11), Qt::LeftButton);
        // The release is sent to the canvas although it lies to the left of it, because Qt gives a
        // widget that was pressed the release too, wherever the pointer is by then.
        sendMouse(canvas(), QEvent::MouseButtonRelease, QPoint(-20, 70), Qt::LeftButton, Qt::NoButton);
        for (auto c : window->picture().cells) QCOMPARE(int(c), 0);
        // A release over the canvas of a press that began elsewhere is none either.
        sendMouse(canvas(), QEvent::MouseButtonRelease, cellCentre(4, 4), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(window->picture().cellAt(4, 4), 0);
    }

    // A double click is two clicks: here the anchor and the commit of a one-cell line.
    void doubleClickGivesTwoClicks() {
        QTest::mouseClick(window->swatch(11), Qt::LeftButton);
        window->chooseTool(lineTool);
        // Through the window system, which delivers press, release, press, double click, release.
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, canvas()->mapTo(window.get(), cellCentre(7, 7)));
        QCOMPARE(window->picture().cellAt(7, 7), 11);
        QVERIFY(window->picture().undoAvailable);
        // No anchor is left, so the second click ended the line and did not start another.
        QVERIFY(!window->toolState().hasAnchor());
    }

    void ctrlZUndoesTheLastLine() {
        QTest::mouseClick(window->swatch(15), Qt::LeftButton);
        window->chooseTool(lineTool);
        clickCell(2, 2);
        clickCell(9, 2);
        // The line runs along row 2 from column 2 to column 9, so column 5 lies on it without
        // having been clicked.
        QCOMPARE(window->picture().cellAt(5, 2), 15);
        QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window->picture().cellAt(5, 2), 0);
        QCOMPARE(canvasPixel(16 * 5 + 4, 16 * 2 + 4), Black);
        // The second press guards against an undo that swaps two pictures: that would bring the
        // line back, and the cell would be 15 again.
        QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);  // nothing more to undo
        QCOMPARE(window->picture().cellAt(5, 2), 0);
    }

    void statusTooltipFollowsTheMouseOverTheWindow() {
        QTest::mouseClick(window->swatch(12), Qt::LeftButton);
        QTest::mouseClick(window->swatch(40), Qt::RightButton);
        QWidget* client = window->clientArea();
        const int y = client->height() - 10;
        // Positions are given in client coordinates and translated for the widget that receives
        // the event, since the tip depends on where the pointer is in the window and not on which
        // child is under it.
        auto moveTo = [&](QWidget* target, int clientX, int clientY) {
            const QPoint local = target->mapFrom(client, QPoint(clientX, clientY));
            sendMouse(target, QEvent::MouseMove, local, Qt::NoButton, Qt::NoButton);
        };
        moveTo(client, 1, y);
        QCOMPARE(statusTip(), QStringLiteral("Left:12"));
        // Column 16 still gives the left colour, although field 0 ends at column 15.
        moveTo(window->statusBarWidget(), 16, y);
        QCOMPARE(statusTip(), QStringLiteral("Left:12"));
        moveTo(window->statusBarWidget(), 30, y);
        QCOMPARE(statusTip(), QStringLiteral("Right:40"));
        // Swatch 1 covers x 17 to 32, so this is its last column and also the last that gives the
        // right colour. At x = 33, over the canvas, the tip is empty.
        moveTo(window->swatch(1), 32, 390);
        QCOMPARE(statusTip(), QStringLiteral("Right:40"));
        moveTo(canvas(), 33, 100);
        QCOMPARE(statusTip(), QString());
        // Back at a small x, but high up on the tool bar: the left colour appears again, so height
        // plays no part.
        moveTo(window->toolBar(), 5, 20);
        QCOMPARE(statusTip(), QStringLiteral("Left:12"));
    }

    void viewsAndGridFromTheMenu() {
        window->menuAction(CommandGrid)->trigger();
        QVERIFY(window->menuAction(CommandGrid)->isChecked());
        // The bottom right cell starts at (496, 368). Its grid pixels lie in its last row, y =
        // 383, and its last column, x = 511, while the corner where the two meet is not grey.
        QCOMPARE(canvasPixel(496, 383), pixelOf(127, 127, 127));
        QCOMPARE(canvasPixel(511, 368), pixelOf(127, 127, 127));
        QVERIFY(canvasPixel(511, 383) != pixelOf(127, 127, 127));
        window->menuAction(CommandViewZx)->trigger();
        QVERIFY(window->menuAction(CommandViewZx)->isChecked());
        QVERIFY(!window->menuAction(CommandViewIndexed)->isChecked());
        QCOMPARE(window->renderer().viewMode, ViewZx);
        // The tool marks are a group apart from the view marks, so changing the view must not
        // clear the pen's.
        QVERIFY(window->toolItem(penTool)->isChecked());
        window->menuAction(CommandGrid)->trigger();
        QVERIFY(!window->menuAction(CommandGrid)->isChecked());
        QCOMPARE(canvasPixel(496, 383), Black);
    }

    void swatchesSetTheColours() {
        QTest::mouseClick(window->swatch(71), Qt::RightButton);
        QCOMPARE(window->toolState().rightColor, 71);
        QTest::mouseClick(window->swatch(36), Qt::LeftButton);
        QCOMPARE(window->toolState().leftColor, 36);
        // A double click on a swatch must end as a click does, with its colour chosen.
        QTest::mouseDClick(window->swatch(3), Qt::LeftButton);
        QCOMPARE(window->toolState().leftColor, 3);
    }

    void fillRefusalShowsItsMessage() {
        window->chooseTool(fillTool);
        // The picture is still empty and the colours are those at start; filling is refused here
        // with exactly one message, kept by the fake as a title and a text.
        clickCell(3, 3);
        QCOMPARE(ui.messages.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(ui.messages[0].first), QStringLiteral("Fill"));
        QCOMPARE(QString::fromStdString(ui.messages[0].second), QStringLiteral("try another color"));
    }

    void saveWritesTheFormThePatternChose() {
        TempDir dir;
        // An answer stands for what the user would pick: a name and the number of the file type.
        // It has to be queued before the key press, because saving asks for it at once.
        ui.answers.push_back({dir.file("pic"), 5});
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(readBytes(dir.file("pic.tap")).size(), std::size_t{944});
        QCOMPARE(QString::fromStdString(ui.calls.back().title), QStringLiteral("Please choose file to save"));
        ui.answers.push_back({dir.file("pic.tap"), 0});
        window->menuAction(CommandSave)->trigger();
        // The ending of the chosen type is added and not swapped: "pic.tap" saved with type 0
        // becomes "pic.tap.mrv". That form has one byte for each of the 32 * 24 = 768 cells.
        QCOMPARE(readBytes(dir.file("pic.tap.mrv")).size(), std::size_t{768});
        QVERIFY(ui.messages.empty());
    }

    void openLoadsAndRedraws() {
        TempDir dir;
        // A picture with colour 2 in each of its 768 cells, so any cell and any pixel inside one
        // will do for the checks.
        writeBytes(dir.file("grey.mrv"), Bytes(768, 2));
        ui.answers.push_back({dir.file("grey.mrv"), 0});
        QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(window->picture().cellAt(10, 10), 2);
        // Pixel (200, 200) is the middle of cell (12, 12), clear of frame and grid.
        QCOMPARE(canvasPixel(200, 200), pixelOf(96, 96, 96));
    }

    // The canvas on its own: what it reports for each thing the mouse does.
    void canvasReportsClicksOnlyForPressAndReleaseOverIt() {
        auto image = std::make_unique<RgbImage>(Black);
        QWidget host;
        // Declared after its parent on purpose: it is destroyed first and leaves the parent's list
        // of children. The other way round, the parent would delete an object that lives on the
        // stack. The image is declared before both and outlives them.
        CanvasWidget canvas(*image, &host);
        std::vector<CanvasEvent> seen;
        canvas.setEventHandler([&](const CanvasEvent& e) { seen.push_back(e); });
        host.show();
        QEnterEvent enter(QPointF(5, 6), QPointF(5, 6), canvas.mapToGlobal(QPointF(5, 6)));
        QApplication::sendEvent(&canvas, &enter);
        // Sent to the point where the pointer entered, and expected to produce no event, since the
        // entering was already reported there.
        sendMouse(&canvas, QEvent::MouseMove, QPoint(5, 6), Qt::NoButton, Qt::NoButton);  // the entering movement
        sendMouse(&canvas, QEvent::MouseMove, QPoint(7, 6), Qt::NoButton, Qt::NoButton);
        sendMouse(&canvas, QEvent::MouseButtonPress, QPoint(7, 6), Qt::RightButton, Qt::RightButton);
        // With a button held, movement far outside is still reported, with its coordinates as they
        // are.
        sendMouse(&canvas, QEvent::MouseMove, QPoint(-40, 900), Qt::NoButton, Qt::RightButton);
        sendMouse(&canvas, QEvent::MouseButtonRelease, QPoint(20, 20), Qt::RightButton, Qt::NoButton);
        sendMouse(&canvas, QEvent::MouseButtonPress, QPoint(30, 30), Qt::LeftButton, Qt::LeftButton);
        sendMouse(&canvas, QEvent::MouseButtonRelease, QPoint(600, 30), Qt::LeftButton, Qt::NoButton);
        // Kind, x, y and the buttons still held after the event. A release over the canvas shows
        // up as a click only, while the one at x = 600 gives a plain release followed by a leave.
        const std::vector<std::tuple<CanvasEventKind, int, int, int>> expected = {
            {CanvasMouseEnter, 5, 6, 0},       {CanvasMouseMove, 7, 6, 0},
            {CanvasButtonPress, 7, 6, ButtonRight}, {CanvasMouseMove, -40, 900, ButtonRight},
            {CanvasRightClick, 20, 20, 0},     {CanvasButtonPress, 30, 30, ButtonLeft},
            {CanvasButtonRelease, 600, 30, 0}, {CanvasMouseLeave, 600, 30, 0},  // let go outside: it has left
        };
        // The sizes are compared first, so the loop cannot run past the end of expected.
        QCOMPARE(seen.size(), expected.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            const auto [kind, x, y, buttons] = expected[i];
            QCOMPARE(int(seen[i].kind), int(kind));
            QCOMPARE(seen[i].mouseX, x);
            QCOMPARE(seen[i].mouseY, y);
            QCOMPARE(seen[i].buttons, buttons);
        }
    }

    // Run once more with QT_SCALE_FACTOR=2: each canvas pixel becomes a crisp 2 x 2 block.
    void canvasScalesWithoutSmoothing() {
        QTest::mouseClick(window->swatch(11), Qt::LeftButton);
        clickCell(1, 0);  // a white cell next to black cell (0, 0)
        const QImage shown = canvas()->grab().toImage();
        const qreal ratio = canvas()->devicePixelRatioF();
        // In the scaled run the ratio must really be 2; otherwise the checks below would pass at
        // normal size and prove nothing about scaling.
        if (qEnvironmentVariable("QT_SCALE_FACTOR") == QStringLiteral("2")) QCOMPARE(ratio, 2.0);
        QCOMPARE(shown.width(), qRound(512 * ratio));
        // At ratio 2 the edge is device column 32, so columns 31 and 32 are compared. Smoothing
        // would blend black and white there into grey; the mask drops the alpha byte.
        const int edge = qRound(16 * ratio);  // first device column of cell (1, 0)
        const int y = qRound(8 * ratio);
        QCOMPARE(shown.pixel(edge - 1, y) & 0xFFFFFF, 0u);
        QCOMPARE(shown.pixel(edge, y) & 0xFFFFFF, 0xFFFFFFu);
    }

    // Qt's own dialogs, answered from a timer while they run modally.
    void fileDialogsShowTheRememberedChoices() {
        TempDir dir;
        QtFileUi qtUi(window.get());
        const auto filters = std::array<FilterRow, 3>{{{"A files(*.a)", "*.a"}, {"B files (*.b)", "*.b"}, {"C(*.c)", "*.c"}}};
        QString title, filter, folder;
        // Starts with the value that fails, so the check after the dialog also fails if the timer
        // never ran.
        bool asksBeforeReplacing = true;
        // Must be armed before the dialog opens: saveDialog blocks in an event loop of its own,
        // and that loop is what runs the timer. The values are carried out and compared
        // afterwards, because a failed check inside the lambda leaves only the lambda.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            title = dialog->windowTitle();
            filter = dialog->selectedNameFilter();
            folder = dialog->directory().absolutePath();
            asksBeforeReplacing = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            // With no default suffix Qt adds nothing to the name that was typed.
            QCOMPARE(dialog->defaultSuffix(), QString());
            dialog->selectNameFilter(QStringLiteral("C(*.c)"));
            dialog->selectFile(QString::fromStdString(dir.file("not there yet")));
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        const DialogChoice saved = qtUi.saveDialog("Please choose file to save", dir.file("pic"), filters, 1);
        QCOMPARE(title, QStringLiteral("Please choose file to save"));
        QCOMPARE(filter, QStringLiteral("B files (*.b)"));
        QCOMPARE(folder, QString::fromStdString(dir.path().string()));
        QVERIFY(!asksBeforeReplacing);
        QCOMPARE(QString::fromStdString(saved.name), QString::fromStdString(dir.file("not there yet")));
        // The dialog opened on type 1, and the third filter was picked, so the answer is its
        // index, 2.
        QCOMPARE(saved.pattern, 2);

        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            title = dialog->windowTitle();
            // The file does not exist, yet the name must come back: a missing file is not the
            // dialog's business, only a missing folder is, as a later test shows.
            dialog->selectFile(QString::fromStdString(dir.file("missing.a")));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        const DialogChoice opened = qtUi.openDialog("Please choose file to load", dir.path().string() + "/", filters, 0);
        QCOMPARE(title, QStringLiteral("Please choose file to load"));
        QCOMPARE(QString::fromStdString(opened.name), QString::fromStdString(dir.file("missing.a")));
        QCOMPARE(opened.pattern, 0);

        // Closing the dialog counts as cancelling, which the caller sees as an empty name.
        QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
        QVERIFY(qtUi.openDialog("Please choose file to load", dir.path().string() + "/", filters, 0).name.empty());
    }

    // On Qt's real dialog, as the user works it: the name typed or offered
    // comes back as it stands whichever file type is picked, before or after.
    void fileDialogNeverRewritesTheName() {
        TempDir dir;
        QtFileUi qtUi(window.get());
        std::array<FilterRow, SaveFilter.size()> filters;
        // The window's own save types and not made-up ones, so the type numbers in the cases below
        // are positions in SaveFilter.
        for (std::size_t i = 0; i < filters.size(); ++i) filters[i] = SaveFilter[i].filter;
        const struct {
            const char* offered;  // the default file's name
            const char* typed;    // nullptr: the offered name is kept
            int type;
            bool typeFirst;
            bool fromList;  // picked in the list the type box opens on a click, else with the arrow keys on it
        } cases[] = {
            {"", "holiday.2024", 4, false, false}, {"", "holiday.2024", 4, true, false},
            {"rw.scr", nullptr, 0, false, false},  {"keep.atr", nullptr, 3, false, false},
            {"pic.png", "pic.bmp", 5, false, false}, {"pic.png", "pic.bmp", 5, true, false},
            {"", "holiday.2024", 4, false, true},  {"rw.scr", nullptr, 0, false, true},
            {"pic.png", "pic.bmp", 1, false, true},  // the type shown already, picked again
        };
        for (const auto& c : cases) {
            // The typed name where there is one, otherwise the offered one, in both cases without
            // any change to its ending.
            const QString expected = QString::fromStdString(dir.file(c.typed ? c.typed : c.offered));
            QString nameAfterPick;
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                QVERIFY(name && types);
                // Picks the type as a user would, with real clicks and keys, because selecting it
                // from code could bypass the handling under test. Each key moves one row: from
                // type 1, where the dialog opens, to type 4 takes three presses of Down.
                const auto type = [&] {
                    if (c.fromList) {
                        QTest::mouseClick(types, Qt::LeftButton);
                        QAbstractItemView* list = types->view();
                        // The list opens and closes through the event loop, so both states are
                        // waited for and not assumed.
                        QTRY_VERIFY(list->isVisible());
                        while (list->currentIndex().row() < c.type) QTest::keyClick(list, Qt::Key_Down);
                        while (list->currentIndex().row() > c.type) QTest::keyClick(list, Qt::Key_Up);
                        QTest::keyClick(list, Qt::Key_Return);
                        QTRY_VERIFY(!list->isVisible());
                    }
                    while (types->currentIndex() < c.type) QTest::keyClick(types, Qt::Key_Down);
                    while (types->currentIndex() > c.type) QTest::keyClick(types, Qt::Key_Up);
                    // Read at once after the pick, before the dialog is accepted, to catch a name
                    // that is changed on screen.
                    nameAfterPick = name->text();
                };
                if (c.typeFirst) type();
                if (c.typed) {
                    name->selectAll();
                    QTest::keyClicks(name, QString::fromLatin1(c.typed));  // in the folder the dialog shows
                }
                if (!c.typeFirst) type();
                clickAccept(dialog);
                if (dialog->isVisible()) dialog->reject();  // not accepted: the test fails below
            });
            const DialogChoice chosen = qtUi.saveDialog("Please choose file to save", dir.file(c.offered), filters, 1);
            QCOMPARE(QString::fromStdString(chosen.name), expected);
            QCOMPARE(chosen.pattern, c.type);
            // Skipped when the type was picked first, as the name had not been typed yet. Only the
            // file names are compared, since the field may show a name without its folder.
            if (!c.typeFirst) QCOMPARE(QFileInfo(nameAfterPick).fileName(), QFileInfo(expected).fileName());
        }
    }

    // A name in a folder that does not exist: the usual notice, and the
    // dialog stays open for another name.
    void fileDialogsRefuseANameInAMissingFolder() {
        TempDir dir;
        QtFileUi qtUi(window.get());
        const auto filters = std::array<FilterRow, 2>{{{"mrv indexed(*.mrv)", "*.mrv"}, {"ZX attributes(*.atr)", "*.atr"}}};
        for (bool saving : {true, false}) {
            QString notice;
            bool stayedOpen = false;
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(name);
                // Armed before the click, because the notice opens inside clickAccept and blocks
                // there until this timer dismisses it. Without a notice the text stays empty and
                // the comparison at the end fails.
                QTimer::singleShot(0, [&] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    if (!box) return;
                    notice = box->windowTitle() + QLatin1Char('|') + box->text();
                    box->accept();
                });
                name->selectAll();
                QTest::keyClicks(name, QStringLiteral("missing/pic.mrv"));
                clickAccept(dialog);
                // Read after the notice is gone and before the second name is typed, so it tells
                // whether the refusal left the dialog open.
                stayedOpen = dialog->isVisible();
                name->selectAll();
                QTest::keyClicks(name, QStringLiteral("pic.mrv"));
                clickAccept(dialog);
                if (dialog->isVisible()) dialog->reject();
            });
            const std::string title = saving ? "Please choose file to save" : "Please choose file to load";
            const DialogChoice chosen = saving ? qtUi.saveDialog(title, dir.file("x"), filters, 0)
                                               : qtUi.openDialog(title, dir.path().string() + "/", filters, 0);
            QVERIFY(stayedOpen);
            // The notice carries the title of the dialog and names the missing folder, not the
            // file that was asked for in it.
            QCOMPARE(notice, QString::fromStdString(title) + QStringLiteral("|") + QString::fromStdString(dir.file("missing")) +
                                 QStringLiteral("\nDirectory not found.\nPlease verify the correct directory name was given."));
            QCOMPARE(QString::fromStdString(chosen.name), QString::fromStdString(dir.file("pic.mrv")));
        }
    }

    void messageBoxHasOneOkButton() {
        QtFileUi qtUi(window.get());
        QString title, text;
        // Zero is a count the test rejects, so it also fails if the box was never seen.
        int buttons = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            buttons = static_cast<int>(box->buttons().size());
            box->accept();
        });
        qtUi.showMessage("File error", "cannot write\n/x/pic.png");
        QCOMPARE(title, QStringLiteral("File error"));
        QCOMPARE(text, QStringLiteral("cannot write\n/x/pic.png"));
        QCOMPARE(buttons, 1);
    }

    void quitClosesTheWindow() {
        window->menuAction(CommandQuit)->trigger();
        // The window is closed but the object must live on: this line still reads it, and cleanup
        // deletes it.
        QVERIFY(!window->isVisible());
    }
};

// Creates the QApplication that widgets need and runs the private slots in the order they are
// declared. The moc file is included below because the class with Q_OBJECT is defined in a source
// file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
