/*
 * Checks the renderer's two images: the render image, which shows the picture alone, and the
 * canvas, which adds grid lines and the hover frame. The fixture's tests change the picture or the
 * view settings directly, so they must call redrawView before reading pixels. The incremental
 * tests check the cells reported to the display instead. There RandomStream sends events through a
 * controller, and ScreenCheck copies just the reported cells and compares the result with a second
 * renderer that redraws the same picture in full. The last test compares each reported mask with a
 * list of cells.
 */
#include <gtest/gtest.h>

#include "support/Fakes.h"
#include "view/Raster.h"

#include <functional>
#include <string>

namespace {

constexpr Pixel Grey = pixelOf(127, 127, 127);

class RendererTest : public ::testing::Test {
protected:
    std::unique_ptr<Painting> owner = Painting::make();
    // Bound to *owner, so owner has to stay declared before it.
    Painting& p = *owner;
    const RgbImage& render() const { return p.renderer.renderImage(); }
    const RgbImage& canvas() const { return p.renderer.canvasImage(); }
};

}  // namespace

TEST_F(RendererTest, StartsBlackInBothViews) {
    for (ViewMode mode : {ViewIndexed, ViewZx}) {
        p.renderer.viewMode = mode;
        p.renderer.redrawView();
        for (Pixel px : render().pixels) ASSERT_EQ(px, Black) << mode;
    }
}

TEST_F(RendererTest, PaletteEntryTwoInBothViews) {
    p.picture.plotCell(0, 0, 2);  // white ink on black paper
    p.renderer.redrawView();
    // The indexed view shows one flat colour per cell: 96 is halfway between the ink level 192 and
    // the black paper.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(render().at(x, y), pixelOf(96, 96, 96));
    p.renderer.viewMode = ViewZx;
    p.renderer.redrawView();
    const Pixel ink = pixelOf(192, 192, 192);
    // Row pair 0 is 0x55: paper first. Row pair 1 is 0xAA: ink first.
    const Pixel expected[4][4] = {{Black, ink, Black, ink}, {Black, ink, Black, ink}, {ink, Black, ink, Black},
                                  {ink, Black, ink, Black}};
    // The table has one row per image row but one column per ZX pixel, which is two image pixels
    // wide, hence y as it is and x / 2.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(render().at(x, y), expected[y][x / 2]) << x << "," << y;
    EXPECT_EQ(render().at(16, 0), Black);  // cell (1, 0) is still black on black
}

TEST_F(RendererTest, ZxViewReadsTheAttributeByteIgnoringFlash) {
    p.renderer.viewMode = ViewZx;
    // 0xC7 is 0x80 + 0x47, so the two cells differ in the flash bit alone and must come out pixel
    // for pixel the same.
    p.picture.attributes()[0] = 0xC7;  // flash, bright, white on black
    p.picture.attributes()[1] = 0x47;
    p.renderer.redrawView();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(render().at(x, y), render().at(x + 16, y));
    EXPECT_EQ(render().at(2, 0), White);
    p.picture.attributes()[2] = 0x40;  // bright black is black
    p.renderer.redrawView();
    EXPECT_EQ(render().at(34, 1), Black);
}

TEST_F(RendererTest, ZxColoursFollowTheAttributeBits) {
    p.renderer.viewMode = ViewZx;
    // 0x1A is 00 011 010 in binary: paper 3 in bits 3 to 5, ink 2 in bits 0 to 2. The top bitmap
    // row 0x55 begins with a clear bit, so x = 0 shows paper and x = 2 shows ink.
    p.picture.attributes()[0] = 0x1A;  // ink 2 red, paper 3 magenta, not bright
    p.renderer.redrawView();
    EXPECT_EQ(render().at(0, 0), pixelOf(192, 0, 192));  // paper
    EXPECT_EQ(render().at(2, 0), pixelOf(192, 0, 0));    // ink
}

TEST_F(RendererTest, IndexSeventyTwoRendersBlack) {
    // 72 is one past 71, the highest index these tests paint with. It is written straight into the
    // cells, and the attribute is cleared separately because the ZX view reads that byte and not
    // the index.
    p.picture.cells[5] = 72;
    p.picture.attributes()[5] = 0;
    for (ViewMode mode : {ViewIndexed, ViewZx}) {
        p.renderer.viewMode = mode;
        p.renderer.redrawView();
        EXPECT_EQ(render().at(5 * 16 + 3, 3), Black);
    }
}

TEST_F(RendererTest, GridLinesOnEachCellsLeftColumnAndTopRow) {
    p.renderer.gridShown = true;
    // Puts the hover frame on cell (18, 12), away from the pixels probed below in cells (0, 0) and
    // (31, 23).
    p.renderer.setEventPosition(300, 200);
    p.renderer.redrawView();
    EXPECT_EQ(canvas().at(496, 383), Grey);
    EXPECT_EQ(canvas().at(511, 368), Grey);
    EXPECT_EQ(canvas().at(0, 0), Grey);
    EXPECT_NE(canvas().at(511, 383), Grey);
    EXPECT_NE(canvas().at(8, 8), Grey);
    for (Pixel px : render().pixels) ASSERT_EQ(px, Black);
}

TEST_F(RendererTest, HoverFrameFollowsTheEventPosition) {
    // The frame surrounds the cell under the position: (100, 37) is cell (6, 2), so its corner is
    // (96, 32). With -5 the column rounds to 0 and the frame shows, with -16 it is -1 and the
    // whole frame is clipped.
    const struct {
        int mx, my;
        int frameX, frameY;  // top-left of the frame, or -1 when clipped away
    } cases[] = {{100, 37, 96, 32}, {-5, 20, 0, 16}, {0, 0, 0, 0}, {511, 383, 496, 368}, {-16, 20, -1, -1},
                 {520, 20, -1, -1}, {100000, -100000, -1, -1}};
    for (const auto& c : cases) {
        p.renderer.setEventPosition(c.mx, c.my);
        p.renderer.redrawView();
        int white = 0;
        for (Pixel px : canvas().pixels) white += px == White;
        if (c.frameX < 0) {
            EXPECT_EQ(white, 0) << c.mx << "," << c.my;
            continue;
        }
        // A ring one pixel wide round a 16 by 16 cell has 4 * 16 - 4 = 60 pixels, as each corner
        // belongs to two sides.
        EXPECT_EQ(white, 60) << c.mx << "," << c.my;
        EXPECT_EQ(canvas().at(c.frameX, c.frameY), White);
        EXPECT_EQ(canvas().at(c.frameX + 15, c.frameY + 15), White);
        EXPECT_EQ(canvas().at(c.frameX + 1, c.frameY + 1), Black);
    }
}

TEST_F(RendererTest, WithoutGridTheCanvasIsTheRenderPlusTheFrame) {
    p.picture.plotCell(3, 3, 47);
    p.renderer.viewMode = ViewZx;
    p.renderer.redrawView();  // frame on cell (0, 0)
    for (int y = 0; y < RgbImage::Height; ++y)
        for (int x = 0; x < RgbImage::Width; ++x) {
            // No event position was set, so the frame sits on cell (0, 0). Only its outer ring is
            // white; from (1, 1) to (14, 14) the canvas must equal the render image.
            const bool frame = (x < 16 && y < 16) && (x == 0 || y == 0 || x == 15 || y == 15);
            ASSERT_EQ(canvas().at(x, y), frame ? White : render().at(x, y)) << x << "," << y;
        }
}

TEST_F(RendererTest, SwitchingBackGivesTheIdenticalImage) {
    for (int i = 0; i < 768; ++i) p.picture.plotCell(i % 32, i / 32, i % 72);
    p.renderer.redrawView();
    // A copy is needed because render() refers to the renderer's own image, which the redraws
    // below overwrite.
    const auto first = std::make_unique<RgbImage>(render());
    p.renderer.viewMode = ViewZx;
    p.renderer.redrawView();
    p.renderer.viewMode = ViewIndexed;
    p.renderer.redrawView();
    EXPECT_EQ(render().pixels, first->pixels);
}

// Any bitmap and attributes, against the ZX view computed pixel by pixel.
TEST_F(RendererTest, ZxViewMatchesAPixelByPixelReference) {
    unsigned seed = 12345;
    // Unsigned arithmetic wraps by definition, so a seed gives the same sequence on every run. The
    // shift drops the low bits, which repeat soonest in this kind of generator.
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (std::size_t i = 0; i < zx::ScreenSize; ++i)
        p.picture.screen[i] = static_cast<std::uint8_t>(next());
    for (int py = 2; py < zx::PixelRows; py += 3)  // some rows repeat the row two up
        if (py % 8 >= 2)
            std::copy_n(&p.picture.screen[zx::screenOffset(py - 2, 0)], 32, &p.picture.screen[zx::screenOffset(py, 0)]);
    p.renderer.viewMode = ViewZx;
    p.renderer.redrawView();
    for (int y = 0; y < RgbImage::Height; ++y)
        for (int x = 0; x < RgbImage::Width; ++x) {
            const int px = x / 2, py = y / 2;
            const std::uint8_t bits = p.picture.screen[zx::screenOffset(py, px / 8)];
            // The attributes follow the 6144 bitmap bytes (192 rows of 32), one for each block of
            // 8 by 8 ZX pixels.
            const std::uint8_t a = p.picture.screen[6144 + (py / 8) * 32 + px / 8];
            // Bit 7 is the leftmost pixel of a byte. A set bit takes the ink from the low three
            // bits, a clear one the paper from the next three.
            const int number = (bits >> (7 - px % 8)) & 1 ? (a & 7) : (a >> 3 & 7);
            const std::uint8_t level = (a & 0x40) ? 255 : 192;
            const Pixel expected = pixelOf(number & 2 ? level : 0, number & 4 ? level : 0, number & 1 ? level : 0);
            ASSERT_EQ(render().at(x, y), expected) << x << "," << y;
        }
}

namespace {

// What the screen shows: a copy of the canvas that takes over only the cells
// the renderer reports as changed. At every report it is checked against a
// second renderer on the same picture that redraws everything.
struct ScreenCheck : CanvasDisplay {
    const Picture& picture;
    // Set only after construction, because the renderer is built after this check; it must be set
    // before the first report.
    const Renderer* renderer = nullptr;
    std::unique_ptr<Renderer> reference = std::make_unique<Renderer>(picture);
    // Starts white, so a cell that is never reported stays white and shows up as a mismatch.
    std::unique_ptr<RgbImage> screen = std::make_unique<RgbImage>(White);
    int eventX = 0, eventY = 0;  // as the controller tells the renderer
    int checks = 0;
    std::string firstMismatch;

    explicit ScreenCheck(const Picture& p) : picture(p) {}

    void showCanvas(const CellMask& changed) override {
        // Runs are counted in cells, so first and count are multiplied by 16 to address pixels,
        // and each run is copied for the 16 pixel rows of its cell row.
        changed.forEachRun([&](int y, int first, int count) {
            for (int row = y * 16; row < y * 16 + 16; ++row)
                std::copy_n(renderer->canvasImage().row(row) + first * 16, count * 16, screen->row(row) + first * 16);
        });
        // The reference must take over the view, the grid and the event position before it
        // redraws, or it would differ for reasons unrelated to the changed cells.
        reference->viewMode = renderer->viewMode;
        reference->gridShown = renderer->gridShown;
        reference->setEventPosition(eventX, eventY);
        reference->redrawView();
        ++checks;
        // Keeps the first mismatch, since later ones may only follow from it. The count above
        // still goes on.
        if (!firstMismatch.empty()) return;
        if (screen->pixels != reference->canvasImage().pixels) firstMismatch = "screen at check " + std::to_string(checks);
        if (renderer->renderImage().pixels != reference->renderImage().pixels)
            firstMismatch = "render at check " + std::to_string(checks);
    }
};

// A painter wired as the window wires it, fed random events: hovers of a
// pixel or across the canvas and beyond, pen drags, clicks of every tool,
// undo, the views, the grid and a new picture.
class RandomStream {
public:
    explicit RandomStream(unsigned seed) : seed_(seed) { renderer.setDisplay(&check); check.renderer = &renderer; }

    void step() {
        const unsigned what = next() % 100;
        if (what < 40) {
            x_ += static_cast<int>(next() % 5) - 2;
            y_ += static_cast<int>(next() % 5) - 2;
            canvasEvent(CanvasMouseMove, heldButtons());
        } else if (what < 55) {
            // Gives x from -40 to 559 and y from -40 to 439, so a jump can leave the 512 by 384
            // canvas on any side.
            x_ = static_cast<int>(next() % 600) - 40;
            y_ = static_cast<int>(next() % 480) - 40;
            canvasEvent(CanvasMouseMove, heldButtons());
        } else if (what < 75) {
            canvasEvent(next() % 3 ? CanvasLeftClick : CanvasRightClick, 0);
        } else if (what < 85) {
            tools.selectTool(*ToolRows[next() % ToolCount].tool);
            tools.setLeftColor(static_cast<int>(next() % 72));
            tools.setRightColor(static_cast<int>(next() % 72));
        } else {
            command(what);
        }
    }

    // The order of these members matters: check and renderer are built from picture, and
    // controller from picture, tools, renderer and host, so each must come after what it refers
    // to.
    Picture picture;
    ToolState tools;
    ScreenCheck check{picture};
    Renderer renderer{picture};
    FakeHost host;
    ToolController controller{picture, tools, renderer, host};

private:
    unsigned next() { return (seed_ = seed_ * 1103515245u + 12345u) >> 16; }
    // One move in four draws a button mask from 0 to 3: none, left, right or both. The others hold
    // nothing.
    int heldButtons() { return next() % 4 == 0 ? static_cast<int>(next() % 4) : 0; }

    void canvasEvent(CanvasEventKind kind, int buttons) {
        check.eventX = x_;
        check.eventY = y_;
        controller.handleCanvasEvent({kind, x_, y_, buttons});
        // Back to (0, 0), so that a redraw outside an event, as after a command, is compared with
        // the frame on the first cell.
        check.eventX = check.eventY = 0;
    }

    // The window's commands, outside any canvas event.
    void command(unsigned what) {
        // Here what runs from 85 to 99, so each of the five cases gets three of the fifteen
        // values.
        switch (what % 5) {
        case 0: (void)picture.restoreUndo(); break;
        case 1: renderer.viewMode = renderer.viewMode == ViewZx ? ViewIndexed : ViewZx; break;
        case 2: renderer.gridShown = !renderer.gridShown; break;
        case 3: picture.screen[next() % zx::BitmapSize] ^= static_cast<std::uint8_t>(next()); break;  // as a loaded screen may differ
        default: picture.newPicture(static_cast<int>(next() % 72)); break;
        }
        // The cases above change only the picture or the settings; this call makes the renderer
        // find the difference and report it to the check.
        renderer.updateView();
    }

    unsigned seed_;
    int x_ = 100, y_ = 100;
};

}  // namespace

// Redrawing only the changed cells shows, after every event, exactly what
// redrawing everything shows.
TEST(IncrementalRedraw, RandomEventStreamsShowWhatAFullRedrawShows) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        auto stream = std::make_unique<RandomStream>(seed);
        for (int i = 0; i < 400 && stream->check.firstMismatch.empty(); ++i) stream->step();
        EXPECT_EQ(stream->check.firstMismatch, "") << "seed " << seed;
        // Moves and commands are 70 steps in 100, about 280 of the 400, and each reports once even
        // if no cell changed. A much lower count means the comparison hardly ran.
        EXPECT_GT(stream->check.checks, 250) << "seed " << seed;
    }
}

namespace {

CellMask cellsOf(std::initializer_list<std::pair<int, int>> cells) {
    CellMask mask;
    for (auto [x, y] : cells) mask.add(x, y);
    return mask;
}

}  // namespace

// What each event tells the display it changed, in turn from one state.
TEST(IncrementalRedraw, TellsTheDisplayOnlyTheCellsThatChanged) {
    auto owner = Painting::make();
    Painting& p = *owner;
    p.choose(pickColorTool);
    p.moveTo(2, 2);
    // The steps build on one another: each starts from the frame, cells and anchor the step before
    // it left, so they can't be reordered or dropped singly. The first one relies on the frame at
    // (2, 2) set above.
    const struct {
        const char* what;
        std::function<void()> event;
        CellMask changed;
    } steps[] = {
        {"hover to a new cell: the old and the new frame", [&] { p.moveTo(5, 3); }, cellsOf({{2, 2}, {5, 3}})},
        {"a pixel within the cell: nothing", [&] { p.event(CanvasMouseMove, 16 * 5 + 9, 16 * 3 + 8); }, {}},
        {"off the canvas: the old frame", [&] { p.event(CanvasMouseMove, 600, 50); }, cellsOf({{5, 3}})},
        {"back on: the new frame", [&] { p.event(CanvasMouseMove, -5, 20); }, cellsOf({{0, 1}})},
        {"pen drag: the painted, framed cell and the old frame",
         [&] {
             p.choose(penTool);
             p.tools.setLeftColor(20);
             // The cell (0, 1) changes because the frame leaves it, (7, 3) because it is both
             // painted and framed; as a mask holds cells, it counts once.
             p.moveTo(7, 3, ButtonLeft);
         },
         cellsOf({{0, 1}, {7, 3}})},
        {"pen drag within the painted cell: nothing", [&] { p.event(CanvasMouseMove, 16 * 7 + 1, 16 * 3 + 1, ButtonLeft); }, {}},
        {"a click on the framed cell: nothing new", [&] { p.leftClick(7, 3); }, {}},
        {"rubber band from (1, 1) to (4, 1)",
         [&] {
             p.choose(lineTool);
             p.leftClick(1, 1);
             // (7, 3) is expected as well, since it loses the hover frame of the pen steps.
             p.moveTo(4, 1);
         },
         cellsOf({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {7, 3}, {1, 1}})},
        {"to (1, 4): the old and new band but the anchor both cover",
         [&] { p.moveTo(1, 4); }, cellsOf({{2, 1}, {3, 1}, {4, 1}, {1, 2}, {1, 3}, {1, 4}})},
        {"the grid: every cell", [&] { p.renderer.gridShown = true; p.renderer.updateView(); }, [] { CellMask m; m.addAll(); return m; }()},
    };
    for (const auto& step : steps) {
        const int before = p.display.shown;
        step.event();
        EXPECT_EQ(p.display.lastChanged, step.changed) << step.what;
        // A report must come even when no cell changed. Without this check the click on the framed
        // cell could pass on the empty mask left by the step before it.
        EXPECT_GT(p.display.shown, before) << step.what;
    }
}
