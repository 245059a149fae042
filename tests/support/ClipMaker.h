#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Moving pictures made by the tests: GIFs written record by record with
// giflib (every delay, disposal and transparency as asked), animated WebPs
// with libwebp's animation encoder, videos with FFmpeg's command-line tool.
namespace clips {

// A picture of RGB pixels, row by row.
struct Rgb {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // 3 bytes a pixel

    Rgb(int w, int h, std::uint32_t rgb = 0);
    void fill(int left, int top, int w, int h, std::uint32_t rgb);
};

// The GIF's 8 colours, by index: 0 black, 1 white, 2 red, 3 green, 4 blue,
// 5 yellow, 6 cyan, 7 magenta.
inline constexpr std::uint32_t GifColors[8] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};

struct GifRecord {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> indices;  // width * height, into GifColors
    int delay = 10;                     // hundredths of a second, as stored
    int disposal = 0;                   // 0 unspecified, 1 leave, 2 background, 3 previous
    int transparent = -1;
};

// A record of one colour index over its whole rectangle.
GifRecord solidRecord(int left, int top, int width, int height, std::uint8_t index, int delay = 10);

bool writeGif(const std::string& path, int width, int height, const std::vector<GifRecord>& records);

// Frames of one size, each shown for its duration in milliseconds; lossless.
bool writeWebp(const std::string& path, const std::vector<Rgb>& frames, const std::vector<int>& milliseconds);

// H.264 at `fps` in the container of the path's extension (mp4, mkv, ...),
// or what `encoding` says (ffmpeg's output options, "-c:v libvpx-vp9 ...").
inline constexpr char H264Encoding[] = "-c:v libx264 -crf 4 -pix_fmt yuv420p";
bool writeVideo(const std::string& path, const std::vector<Rgb>& frames, int fps, const std::string& encoding = H264Encoding);

// Frame j of a count: white cells in the columns 3j .. 3j + 2 on black, at
// 8 pixels a cell (or `cell` pixels). What a tape frame shows tells j back.
Rgb barFrame(int j, int cell = 8);
// The j whose bar a frame of attribute bytes shows: its first column of
// bright-paper cells in the top row divided by 3; -1 for none.
int barOf(const std::vector<std::uint8_t>& attributes);

}  // namespace clips
