/*
 * Builds small test clips and writes them to disk as GIF, animated WebP or video, and finds the
 * bar again in a frame of attribute bytes. Pictures are plain RGB buffers that the WebP and video
 * writers take whole, while the GIF writer takes records of colour indices. Each writer carries
 * one success flag through its library calls, so that the first failure skips the remaining
 * encoding but not the clean-up.
 */
#include "support/ClipMaker.h"

#include <gif_lib.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace clips {

Rgb::Rgb(int w, int h, std::uint32_t rgb) : width(w), height(h), pixels(std::size_t(w) * h * 3) { fill(0, 0, w, h, rgb); }

// There is no clipping: the rectangle must lie inside the picture, since a column past the right
// edge lands in the next row and a row past the bottom lies outside the buffer.
void Rgb::fill(int left, int top, int w, int h, std::uint32_t rgb) {
    for (int y = top; y < top + h; ++y)
        for (int x = left; x < left + w; ++x) {
            std::uint8_t* p = &pixels[(std::size_t(y) * width + x) * 3];
            p[0] = std::uint8_t(rgb >> 16), p[1] = std::uint8_t(rgb >> 8), p[2] = std::uint8_t(rgb);
        }
}

GifRecord solidRecord(int left, int top, int width, int height, std::uint8_t index, int delay) {
    GifRecord r{left, top, width, height, std::vector<std::uint8_t>(std::size_t(width) * height, index), delay};
    return r;
}

bool writeGif(const std::string& path, int width, int height, const std::vector<GifRecord>& records) {
    int error = 0;
    // The false lets an existing file of that name be overwritten.
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (!gif) return false;
    GifColorType colors[8];
    for (int i = 0; i < 8; ++i)
        colors[i] = {GifByteType(GifColors[i] >> 16), GifByteType(GifColors[i] >> 8), GifByteType(GifColors[i])};
    ColorMapObject* map = GifMakeMapObject(8, colors);
    bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
    for (const GifRecord& r : records) {
        // The -1 a record has by default is giflib's own value for no transparent colour, so it
        // goes through unchanged.
        GraphicsControlBlock control{r.disposal, false, r.delay, r.transparent};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        // A graphics control extension applies to the image that follows it, so it has to be
        // written before that image's descriptor.
        ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK;
        ok = ok && EGifPutImageDesc(gif, r.left, r.top, r.width, r.height, false, nullptr) == GIF_OK;
        std::vector<GifPixelType> line(std::size_t(r.width));
        for (int y = 0; ok && y < r.height; ++y) {
            // giflib takes the line through a non-const pointer, so it gets a copy and the
            // caller's record stays untouched.
            std::copy_n(&r.indices[std::size_t(y) * r.width], r.width, line.begin());
            ok = EGifPutLine(gif, line.data(), r.width) == GIF_OK;
        }
    }
    // Closing stands first in the condition so that it runs even after an earlier failure; the
    // other way round, && would skip it and leak the file.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    // giflib made its own copy of the map for the screen descriptor, so this one is still ours to
    // free.
    GifFreeMapObject(map);
    return ok;
}

// Needs one duration for each frame. The encoder wants start times, not durations, so they are
// summed along the way: {100, 50} puts the frames at 0 and 100 and the end at 150.
bool writeWebp(const std::string& path, const std::vector<Rgb>& frames, const std::vector<int>& milliseconds) {
    if (frames.empty()) return false;
    WebPAnimEncoderOptions options;
    WebPConfig config;
    if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config)) return false;
    config.lossless = 1;
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(frames[0].width, frames[0].height, &options);
    bool ok = encoder != nullptr;
    int time = 0;
    for (std::size_t i = 0; ok && i < frames.size(); ++i) {
        WebPPicture picture;
        ok = WebPPictureInit(&picture);
        // Has to be set before the import, which fills either the ARGB or the YUV buffer according
        // to it; lossless coding works from ARGB.
        picture.use_argb = 1;
        picture.width = frames[i].width;
        picture.height = frames[i].height;
        ok = ok && WebPPictureImportRGB(&picture, frames[i].pixels.data(), frames[i].width * 3);
        ok = ok && WebPAnimEncoderAdd(encoder, &picture, time, &config);
        WebPPictureFree(&picture);
        time += milliseconds[i];
    }
    WebPData data;
    WebPDataInit(&data);
    // The null frame marks the end time; without it the last frame's own duration would not be
    // given to the encoder.
    ok = ok && WebPAnimEncoderAdd(encoder, nullptr, time, nullptr) && WebPAnimEncoderAssemble(encoder, &data);
    if (ok) std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.bytes), std::streamsize(data.size));
    WebPDataClear(&data);
    if (encoder) WebPAnimEncoderDelete(encoder);
    return ok;
}

bool writeVideo(const std::string& path, const std::vector<Rgb>& frames, int fps, const std::string& encoding) {
    if (frames.empty()) return false;
    const std::string raw = path + ".rgb";
    {
        // The inner block closes this stream, and so flushes it, before ffmpeg opens the file.
        std::ofstream out(raw, std::ios::binary);
        for (const Rgb& f : frames) out.write(reinterpret_cast<const char*>(f.pixels.data()), std::streamsize(f.pixels.size()));
    }
    // Raw video has no header, so size, pixel format and rate must be told; the size is that of
    // the first frame, which the others have to share. The encoding stands after the input because
    // ffmpeg applies options to the file that follows them.
    const std::string command = "ffmpeg -nostdin -loglevel error -y -f rawvideo -pix_fmt rgb24 -s " + std::to_string(frames[0].width) +
                                "x" + std::to_string(frames[0].height) + " -r " + std::to_string(fps) + " -i '" + raw +
                                "' " + encoding + " '" + path + "'";
    const bool ok = std::system(command.c_str()) == 0;
    // The raw file goes whether or not ffmpeg succeeded.
    std::remove(raw.c_str());
    return ok;
}

// The picture is 32 cells wide, so j may be 0 to 9: bar 9 covers columns 27 to 29, and bar 10
// would run past the edge.
Rgb barFrame(int j, int cell) {
    Rgb frame(32 * cell, 24 * cell);
    frame.fill(3 * j * cell, 0, 3 * cell, 24 * cell, 0xFFFFFF);
    return frame;
}

// Reads the first 32 bytes, so the frame must hold at least these. A bar starting in column 12
// gives 12 / 3 = 4, and so would one whose first cell was lost, 13 / 3.
int barOf(const std::vector<std::uint8_t>& attributes) {
    for (int x = 0; x < 32; ++x)
        if ((attributes[std::size_t(x)] & 0x38) == 0x38) return x / 3;
    return -1;
}

}  // namespace clips
