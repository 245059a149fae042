#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "support/ClipMaker.h"
#include "support/ConvertFixture.h"
#include "support/TapeStream.h"
#include "support/TempDir.h"
#include "convert/Convert.h"
#include "convert/TapeFrames.h"
#include "moving/VideoFrames.h"
#include "tape/AnimationTape.h"

// Clips that would take a tape of millions of frames (a frame on display
// for days, a jump of a day in the timestamps, thousands of frames of
// hundredths) are refused as soon as no tape can hold them, in little
// memory, with the seconds that would fit; running out of memory is a
// file too large, never an abort.
namespace {

using clips::GifRecord;

// What a run of murava-convert in a child left: its exit status (128 + the
// signal that ended it), its standard error, whether it wrote the output.
struct ChildRun {
    int status = 0;
    std::string err;
    bool wrote = false;
};

// The address space the converter may add to what the test has mapped with
// the video module and FFmpeg's libraries loaded: far below what the clips
// would take unbounded (gigabytes), room for a decoder and the fullest 128K
// tape's frames twice.
constexpr rlim_t RoomMb = 256;

// murava-convert in a child process whose address space may grow by `roomMb`
// and whose CPU time is bounded, so a regression fails fast instead of
// taking the machine. AddressSanitizer maps terabytes of shadow memory and
// stops on a failed allocation by design: under it only the time is bounded.
ChildRun convertInChild(const TempDir& dir, const std::vector<std::string>& args, const std::string& output,
                        rlim_t roomMb = RoomMb) {
    std::filesystem::remove(output);
    const std::string errFile = dir.file("child.err");
    ChildRun run;
    run.status = inChildProcess([&] {
        const rlimit cpu{20, 20};
        setrlimit(RLIMIT_CPU, &cpu);
#if !defined(__SANITIZE_ADDRESS__)
        // The libraries a run maps are not what the limit bounds: load them first.
        if (!moving::loadVideoReader().empty()) return 125;
        std::ifstream status("/proc/self/status");
        long mappedKb = 0;
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmSize:", 0) == 0) mappedKb = std::stol(line.substr(7));
        const rlim_t bytes = (rlim_t(mappedKb) * 1024) + roomMb * 1024 * 1024;
        const rlimit space{bytes, bytes};
        setrlimit(RLIMIT_AS, &space);
#endif
        std::ostringstream out, err;
        const int exit = convertMain(args, out, err);
        std::ofstream(errFile) << err.str();
        return exit;
    });
    std::ifstream in(errFile);
    run.err.assign(std::istreambuf_iterator<char>(in), {});
    run.wrote = std::filesystem::exists(output);
    return run;
}

// A short video whose frames' timestamps `setpts` chooses (an FFmpeg expression in N and TB).
std::string timedVideo(const TempDir& dir, const std::string& name, int frames, const std::string& setpts) {
    const std::string path = dir.file(name);
    const std::string command = "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc2=size=64x48:rate=25 -frames:v " +
                                std::to_string(frames) + " -vf \"setpts='" + setpts +
                                "'\" -fps_mode passthrough -c:v libx264 '" + path + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return path;
}

// `count` frames of 32 x 24 pixels, each `delay` hundredths, alternating black and white.
std::string delayedGif(const TempDir& dir, const std::string& name, int count, int delay, int size = 32) {
    std::vector<GifRecord> records;
    for (int j = 0; j < count; ++j) records.push_back(clips::solidRecord(0, 0, size, size * 3 / 4, std::uint8_t(j % 2), delay));
    EXPECT_TRUE(clips::writeGif(dir.file(name), size, size * 3 / 4, records));
    return dir.file(name);
}

std::string oneByOneGif(const TempDir& dir, const std::string& name, int count) {
    std::vector<GifRecord> records;
    for (int j = 0; j < count; ++j) records.push_back(clips::solidRecord(0, 0, 1, 1, std::uint8_t(j % 2)));
    EXPECT_TRUE(clips::writeGif(dir.file(name), 1, 1, records));
    return dir.file(name);
}

// Four frames of 16,777.215 s each, the longest a WebP frame can last.
std::string longWebp(const TempDir& dir, const std::string& name) {
    std::vector<clips::Rgb> frames;
    for (int j = 0; j < 4; ++j) frames.push_back(clips::barFrame(j, 2));
    EXPECT_TRUE(clips::writeWebp(dir.file(name), frames, std::vector<int>(4, 0xFFFFFF)));
    return dir.file(name);
}

struct HostileCase {
    const char* name;
    std::function<std::string(const TempDir&)> make;
    // What the refusal says of the counts, with {most} for the most frames the machine's tape holds.
    std::string counts;
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

std::string withMost(std::string text, SpectrumModel machine) {
    const std::string most = std::to_string(mostAnimationFrames(machine, false));
    for (std::size_t at; (at = text.find("{most}")) != std::string::npos;) text.replace(at, 6, most);
    return text;
}

class HostileClipTest : public ::testing::TestWithParam<HostileCase> {
protected:
    TempDir dir;
};

// On both machines, with and without --fit-memory: exit 1, one line that
// says the counts and the seconds that fit, nothing written, within the
// memory bound.
TEST_P(HostileClipTest, IsRefusedWithTheCountsInBoundedMemory) {
    const HostileCase& c = GetParam();
    const std::string clip = c.make(dir);
    for (const SpectrumModel machine : {SpectrumModel48K, SpectrumModel128K})
        for (const bool fit : {false, true}) {
            const std::string label = std::string(spectrumModelName(machine)) + (fit ? " --fit-memory" : "");
            std::vector<std::string> args = {"--machine", machine == SpectrumModel48K ? "48" : "128", clip, dir.file("out.tap")};
            if (fit) args.insert(args.begin(), "--fit-memory");
            const ChildRun run = convertInChild(dir, args, dir.file("out.tap"));
            EXPECT_EQ(run.status, 1) << label << ": " << run.err;
            const std::string start =
                "murava-convert: Tape size: The frames do not fit in a " + std::string(spectrumModelName(machine)) + " Spectrum: ";
            EXPECT_EQ(run.err.rfind(start, 0), 0u) << label << ": " << run.err;
            EXPECT_NE(run.err.find(withMost(c.counts, machine)), std::string::npos) << label << ": " << run.err;
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << label << ": " << run.err;
            const std::string end = ": try --duration.\n";
            EXPECT_TRUE(run.err.size() > end.size() && run.err.ends_with(end)) << label << ": " << run.err;
            EXPECT_FALSE(run.wrote) << label;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Clips, HostileClipTest,
    ::testing::Values(
        // The third frame a million seconds after the second: counted whole, the decode at its end.
        HostileCase{"mkv_last_frame_late", [](const TempDir& d) { return timedVideo(d, "late.mkv", 3, "if(eq(N,2),1000000/TB,N/25/TB)"); },
                    " of 25000001 fit; about "},
        // A jump of 100,000 s after one second: sampling stops there, more may follow.
        HostileCase{"mkv_jump", [](const TempDir& d) { return timedVideo(d, "jump.mkv", 50, "if(gte(N,25),(100000+N/25)/TB,N/25/TB)"); },
                    " or more fit; about "},
        // The GIF's and WebP's length is known before a frame is decoded.
        HostileCase{"gif_frames_of_655_s", [](const TempDir& d) { return delayedGif(d, "slow.gif", 1000, 65535); },
                    ": at most {most} of 655350 fit; at most {most} s fit at 1 frame a second"},
        HostileCase{"webp_frames_of_16777_s", [](const TempDir& d) { return longWebp(d, "slow.webp"); },
                    ": at most {most} of 67109 fit; at most {most} s fit at 1 frame a second"},
        HostileCase{"gif_100000_frames_of_1x1", [](const TempDir& d) { return oneByOneGif(d, "many.gif", 100000); },
                    ": at most {most} of 100000 fit; at most "}),
    [](const auto& info) { return std::string(info.param.name); });

// However long a clip, no more frames are held than one over the most a
// tape holds; the rest are counted. Changes past the room overflow too.
TEST(TapeFramesTest, HoldsOneOverTheMostAndCountsTheRest) {
    constexpr std::size_t WholeFrame = 6 * (2 + 128) + 2, EndMark = 2;
    CellBytes black{}, white{};
    white.fill(0x3F);
    TapeFrames frames(100, 0, true);
    frames.add(black, black, 40);
    EXPECT_FALSE(frames.overflowing());
    EXPECT_EQ(frames.changeBytes, WholeFrame + 39 * EndMark);
    frames.add(white, white, 1'000'000'000'000);
    EXPECT_EQ(frames.shown.size(), 101u);
    EXPECT_EQ(frames.exact.size(), 101u);
    EXPECT_LE(frames.shown.capacity(), 101u);
    EXPECT_EQ(frames.shown.back(), white);
    EXPECT_EQ(frames.count, 1'000'000'000'040u);
    EXPECT_TRUE(frames.overflowing());
    frames.add(black, black);
    EXPECT_EQ(frames.shown.size(), 101u);
    EXPECT_EQ(frames.count, 1'000'000'000'041u);

    TapeFrames room(1000, 2 * WholeFrame, false);
    room.add(black, black);
    room.add(white, white);
    EXPECT_FALSE(room.overflowing());
    room.add(black, black);
    EXPECT_TRUE(room.overflowing()) << "three whole-screen changes in the room of two";
    EXPECT_TRUE(room.exact.empty());
}

class ClipBoundsTest : public ConvertFixture {};

// What the refusal points to works: --duration takes the part that fits,
// each long frame repeated on the tape for as long as it shows.
TEST_F(ClipBoundsTest, DurationTakesThePartThatFits) {
    const std::string gif = delayedGif(dir, "slow.gif", 1000, 65535);
    ASSERT_EQ(convert({"--duration", "30", gif, dir.file("g.tap")}), 0) << err.str();
    const auto frames = framesOnTape(readBytes(dir.file("g.tap")));
    ASSERT_EQ(frames.size(), 30u);  // the first frame, shown at its own rate of 1 a second
    EXPECT_EQ(frames.front(), frames.back());

    const std::string mkv = timedVideo(dir, "late.mkv", 3, "if(eq(N,2),1000000/TB,N/25/TB)");
    ASSERT_EQ(convert({"--machine", "128", "--duration", "10", mkv, dir.file("v.tap")}), 0) << err.str();
    EXPECT_EQ(framesOnTape(readBytes(dir.file("v.tap"))).size(), 250u);
}

// Frames that change every cell fill the room long before the count does:
// refused as soon as their changes pass it, the rest of the clip unread.
TEST_F(ClipBoundsTest, ChangesPastTheRoomStopTheSampling) {
    const std::string gif = delayedGif(dir, "flicker.gif", 3000, 4);
    ASSERT_EQ(convert({"--fps", "25", gif, dir.file("f.tap")}), 1);
    // 782 bytes a frame of which 49 fit; the GIF's length says how many it has.
    EXPECT_EQ(err.str(), "murava-convert: Tape size: The frames do not fit in a 48K Spectrum: 49 of 3000 fit; about 1.9 s fit at "
                         "25 frames a second: try --duration.\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("f.tap")));
}

// Memory running out anywhere is a file too large: one line naming the
// file, exit 1, nothing written; never an abort. A 4096 x 4096 canvas
// needs twice 64 MB, under a limit of less.
TEST_F(ClipBoundsTest, NoMemoryIsAFileTooLarge) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves its shadow memory and stops on a failed allocation by design";
#endif
    std::vector<GifRecord> records = {clips::solidRecord(0, 0, 1, 1, 1), clips::solidRecord(1, 1, 1, 1, 2)};
    ASSERT_TRUE(clips::writeGif(dir.file("wide.gif"), 4096, 4096, records));
    const ChildRun run = convertInChild(dir, {dir.file("wide.gif"), dir.file("w.tap")}, dir.file("w.tap"), 48);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err.rfind("murava-convert: File size: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(dir.file("wide.gif")), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_FALSE(run.wrote);
    RecordProperty("message", run.err);
}

}  // namespace
