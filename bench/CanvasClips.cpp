// Not a benchmark: the clips of bench/canvas_bench.sh, a big canvas on which
// each frame changes a few pixels.
//   murava_canvas_clips DIR
// DIR/pixels.gif: a 4096 x 4096 screen, 3,000 frames of one pixel each;
// DIR/squares.webp: a 4096 x 4096 canvas, 500 frames of a 2 x 2 square each.
#include <gif_lib.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Side = 4096;
constexpr std::uint8_t Palette[8][3] = {{0, 0, 0},   {255, 255, 255}, {255, 0, 0},   {0, 255, 0},
                                        {0, 0, 255}, {255, 255, 0},   {0, 255, 255}, {255, 0, 255}};

// Streams the clip to disk frame by frame. After a failed write the loop stops, but the file is
// still closed and the result is false.
bool writeGif(const std::string& path, int frames) {
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (!gif) return false;
    // Selects GIF89a, the version that defines the graphics control extension written before each
    // frame.
    EGifSetGifVersion(gif, true);
    GifColorType colors[8];
    for (int i = 0; i < 8; ++i) colors[i] = {Palette[i][0], Palette[i][1], Palette[i][2]};
    ColorMapObject* map = GifMakeMapObject(8, colors);
    bool ok = EGifPutScreenDesc(gif, Side, Side, 8, 0, map) != GIF_ERROR;
    // giflib keeps its own copy of the map in the screen descriptor, so this one can go before the
    // frames are written.
    GifFreeMapObject(map);
    // A fixed seed, so repeated runs draw the same sequence of colours and places.
    std::mt19937 random(5);
    for (int f = 0; ok && f < frames; ++f) {
        // The delay counts hundredths of a second: 4 is 40 ms, as in the WebP clip. The -1 means
        // no transparent colour.
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 4, -1};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        GifPixelType pixel = GifPixelType(random() % 8);
        // The order matters: a graphics control extension applies to the image that follows it,
        // and the pixel line belongs to the descriptor just written.
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_ERROR &&
             EGifPutImageDesc(gif, int(random() % Side), int(random() % Side), 1, 1, false, nullptr) != GIF_ERROR &&
             EGifPutLine(gif, &pixel, 1) != GIF_ERROR;
    }
    // Closing comes first in the condition, so it happens even when ok is already false.
    return EGifCloseFile(gif, &error) != GIF_ERROR && ok;
}

// Encodes one 2 x 2 square per palette colour up front; the frames then only pick one of these
// eight bitstreams and a place for it.
bool writeWebp(const std::string& path, int frames) {
    std::vector<std::vector<std::uint8_t>> squares;
    for (const auto& c : Palette) {
        std::uint8_t rgba[16];
        for (int i = 0; i < 4; ++i) rgba[4 * i] = c[0], rgba[4 * i + 1] = c[1], rgba[4 * i + 2] = c[2], rgba[4 * i + 3] = 255;
        std::uint8_t* out = nullptr;
        // The stride is 8 bytes: two pixels of four bytes each. A size of 0 reports failure.
        const std::size_t size = WebPEncodeLosslessRGBA(rgba, 2, 2, 8, &out);
        if (size == 0) return false;
        squares.emplace_back(out, out + size);
        WebPFree(out);
    }
    WebPMux* mux = WebPMuxNew();
    bool ok = WebPMuxSetCanvasSize(mux, Side, Side) == WEBP_MUX_OK;
    const WebPMuxAnimParams params{0, 0};
    ok = ok && WebPMuxSetAnimationParams(mux, &params) == WEBP_MUX_OK;
    std::mt19937 random(7);
    for (int f = 0; ok && f < frames; ++f) {
        const auto& square = squares[random() % 8];
        WebPMuxFrameInfo frame{};
        frame.bitstream = {square.data(), square.size()};
        // WebP stores frame offsets halved, so they must be even. The largest is 2047 * 2 = 4094,
        // where a square 2 wide still ends at 4096, inside the canvas.
        frame.x_offset = int(random() % (Side / 2)) * 2;
        frame.y_offset = int(random() % (Side / 2)) * 2;
        frame.duration = 40;
        frame.id = WEBP_CHUNK_ANMF;
        frame.dispose_method = WEBP_MUX_DISPOSE_NONE;
        frame.blend_method = WEBP_MUX_NO_BLEND;
        ok = WebPMuxPushFrame(mux, &frame, 1) == WEBP_MUX_OK;
    }
    WebPData assembled{};
    ok = ok && WebPMuxAssemble(mux, &assembled) == WEBP_MUX_OK;
    // The assembled data has its own memory, so the mux can be deleted before the file is written.
    WebPMuxDelete(mux);
    if (!ok) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ok = file && std::fwrite(assembled.bytes, 1, assembled.size, file) == assembled.size;
    // Buffered bytes may reach the disk only at fclose, so its failure counts as a failed write
    // too.
    if (file) ok = std::fclose(file) == 0 && ok;
    WebPDataClear(&assembled);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: murava_canvas_clips DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    if (!writeGif(dir + "/pixels.gif", 3000) || !writeWebp(dir + "/squares.webp", 500)) {
        std::fprintf(stderr, "murava_canvas_clips: cannot write the clips\n");
        return 1;
    }
    return 0;
}
