#pragma once

// murava-convert with clips the tests make: GIFs, WebPs and videos whose
// frame j shows bar j, and the bars a tape's frames show.
#include <string>
#include <vector>

#include "support/ClipMaker.h"
#include "support/ConvertFixture.h"
#include "support/TapeStream.h"

// Frame j of a GIF shows bar j (white cells in columns 3j..3j+2) at one pixel a cell.
inline clips::GifRecord barRecord(int j, int delay) {
    clips::GifRecord r = clips::solidRecord(0, 0, 32, 24, 0, delay);
    for (int y = 0; y < 24; ++y)
        for (int x = 3 * j; x < 3 * j + 3; ++x) r.indices[std::size_t(y * 32 + x)] = 1;
    return r;
}

inline std::vector<clips::GifRecord> barRecords(const std::vector<int>& delays) {
    std::vector<clips::GifRecord> records;
    for (std::size_t j = 0; j < delays.size(); ++j) records.push_back(barRecord(int(j), delays[j]));
    return records;
}

inline std::vector<int> barsOnTape(const std::string& tape) {
    std::vector<int> bars;
    for (const auto& frame : framesOnTape(readBytes(tape))) bars.push_back(clips::barOf(frame));
    return bars;
}

class MotionConvertTest : public ConvertFixture {
protected:
    std::string gif(const std::string& name, const std::vector<int>& delays) {
        EXPECT_TRUE(clips::writeGif(dir.file(name), 32, 24, barRecords(delays)));
        return dir.file(name);
    }
    std::string video(const std::string& name, int frames, int fps) {
        std::vector<clips::Rgb> pictures;
        for (int j = 0; j < frames; ++j) pictures.push_back(clips::barFrame(j % 10));
        EXPECT_TRUE(clips::writeVideo(dir.file(name), pictures, fps));
        return dir.file(name);
    }
    std::string webp(const std::string& name, const std::vector<int>& milliseconds) {
        std::vector<clips::Rgb> pictures;
        for (std::size_t j = 0; j < milliseconds.size(); ++j) pictures.push_back(clips::barFrame(int(j), 2));
        EXPECT_TRUE(clips::writeWebp(dir.file(name), pictures, milliseconds));
        return dir.file(name);
    }
};
