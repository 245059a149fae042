#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <string>
#include <vector>

#include "BankedPlayerCode.h"
#include "PlayerCode.h"
#include "support/TempDir.h"
#include "forms/FormFunctions.h"
#include "forms/Tap.h"
#include "forms/Tzx.h"
#include "forms/Wav.h"
#include "model/Picture.h"
#include "tape/AnimationTape.h"
#include "tape/PictureTape.h"

// Our tapes in Fuse, the emulator, on each machine it emulates, with the
// free OpenSE BASIC in every ROM slot (the 128K machines then start straight
// in BASIC, their paging unlocked). Fuse runs under xvfb-run, as fast as it
// goes; its debugger types LOAD "" (a key into LAST_K, FLAGS told of it, as
// the keyboard interrupt would), checks the screen each time the player has
// shown a frame, and ends Fuse with an exit code that says what it found.
// The .tzx and .wav of a tape must load and play as its .tap does (the
// sound at Fuse's real loading speed, a pulse at a time). Skipped when
// fuse-sdl, xvfb-run or the ROM is missing.
namespace {

constexpr const char* OpenSeRom = "/usr/share/spectrum-roms/opense.rom";

struct FuseMachine {
    const char* name;  // as --machine takes it
    std::vector<std::string> romSlots;
    int firstPaperTState;
    bool paging;
};

const FuseMachine FuseMachines[] = {
    {"48", {"--rom-48"}, 14336, false},
    {"128", {"--rom-128-0", "--rom-128-1"}, 14362, true},
    {"plus2", {"--rom-plus2-0", "--rom-plus2-1"}, 14362, true},
    {"plus2a", {"--rom-plus2a-0", "--rom-plus2a-1", "--rom-plus2a-2", "--rom-plus2a-3"}, 14365, true},
    {"plus3", {"--rom-plus3-0", "--rom-plus3-1", "--rom-plus3-2", "--rom-plus3-3"}, 14365, true},
    {"pentagon", {"--rom-pentagon-0", "--rom-pentagon-1", "--rom-pentagon-2"}, 17988, true},
};

// What Fuse's exit code means.
enum FuseVerdict {
    FuseFine = 0,
    FuseTooLong = 4,     // no verdict before the frame limit
    FuseWrongFrame = 5,  // the screen did not hold the frame due
    FuseLate = 6,        // a frame's change went on past the first picture line
    FuseMissedInterrupt = 7,  // a frame not on the interrupt after the one before
    FusePictureShown = 17,    // the picture tape: at line 30, both corner cells right (10 + 1 + 2 + 4)
    FuseNeeds128 = 23,        // a 128K tape on a 48K: stopped at line 15 with report 9 (20 + 1 + 2)
};
// Exit codes 1 and 2 are xvfb-run's own: no display could be started.

// Frame i: cell k holds (3i + k) & 127, so that every cell changes each frame.
std::vector<CellBytes> fuseFrames(int count) {
    std::vector<CellBytes> frames(count);
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < 768; ++k) frames[i][k] = static_cast<std::uint8_t>((3 * i + k) & 127);
    return frames;
}

// The debugger's lines that type LOAD "" and ENTER, a key every ten frames
// once BASIC has started.
std::string typeLoad(int& id) {
    std::string script;
    int frame = 150;
    const int keys[] = {'l', 'o', 'a', 'd', '"', '"', 13};  // ENTER is 13
    for (const int key : keys) {
        script += "br ti 1000 if spectrum:frames==" + std::to_string(frame) + "\ncommands " + std::to_string(++id) +
                  "\nset 23560 " + std::to_string(key) + "\nset 23611 [23611]|32\ncontinue\nend\n";
        frame += 10;
    }
    return script;
}

std::string breakpoint(int& id, const std::string& where, const std::string& commands) {
    return "br " + where + "\ncommands " + std::to_string(++id) + "\n" + commands + "end\n";
}

// Frame n mod count's cell k, as a debugger expression.
std::string expectedCell(int count, int k) {
    const std::string n = "($n - ($n/" + std::to_string(count) + ")*" + std::to_string(count) + ")";
    return "((" + n + "*3+" + std::to_string(k) + ")&127)";
}

// Each time the player has shown a frame (the debugger's variables $n and
// $last: a name of hex digits after $ would be a number): the frame due, on time, on the
// interrupt after the one before; fine after twice round and a frame more.
std::string playChecks(int& id, unsigned frameShown, int count, int firstPaper) {
    const std::string at = std::to_string(frameShown);
    std::string script;
    for (const int k : {0, 767})
        script += breakpoint(id, at + " if [" + std::to_string(0x5800 + k) + "] != " + expectedCell(count, k), "exit 5\n");
    script += breakpoint(id, at + " if ula:tstates > " + std::to_string(firstPaper), "exit 6\n");
    script += breakpoint(id, at + " if ($n > 0) * (spectrum:frames - $last - 1)", "exit 7\n");
    script += breakpoint(id, at + " if $n >= " + std::to_string(2 * count + 1), "exit 0\n");
    script += breakpoint(id, at, "set $n $n+1\nset $last spectrum:frames\ncontinue\n");
    return script;
}

std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string textOf(const std::string& name) {
    std::ifstream in(name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool have(const char* program) {
    return std::system(("command -v " + std::string(program) + " > /dev/null 2>&1").c_str()) == 0;
}

// Runs Fuse on the tape with the debugger's script; its exit code. (Fuse
// waits for more when the script ends in a newline.)
// Each run looks for a free display from a number of its own, so that runs
// side by side do not race for one.
int runFuse(const FuseMachine& machine, const std::string& tape, std::string script, int run) {
    while (!script.empty() && script.back() == '\n') script.pop_back();
    const int display = 300 + 100 * static_cast<int>(getpid() % 40) + run;
    std::string command = "timeout 300 xvfb-run -a -n " + std::to_string(display) + " fuse-sdl --machine " +
                          std::string(machine.name);
    for (const std::string& slot : machine.romSlots) command += " " + slot + " " + OpenSeRom;
    command += " --no-sound --speed 2000 --traps --fastload --no-confirm-actions --no-autosave-settings --tape " +
               shellQuoted(tape) + " --debugger-command " + shellQuoted(script) + " > /dev/null 2> " + shellQuoted(tape + ".log");
    int verdict = -1;
    // A display that could not be had is tried again a moment later: on a
    // loaded machine Xvfb or Fuse's start now and then fails at once.
    for (int attempt = 0; attempt < 5 && (attempt == 0 || verdict == 1 || verdict == 2); ++attempt) {
        if (attempt > 0) sleep(1);
        const int status = std::system(command.c_str());
        verdict = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return verdict;
}

enum FuseTape { FuseTapePicture, FuseTape48, FuseTape128 };

// The tape forms, each written by its own writer.
struct FuseForm {
    const char* extension;
    TapeWriter write;
    // By when (in frames) the picture tape has shown the picture, and a 128K
    // tape on a 48K has loaded its CODE block and stopped.
    int pictureFrames, needs128Frames;
};
const FuseForm FuseForms[] = {
    {"tap", writeTapFile, 1500, 3000}, {"tzx", writeTzxFile, 1500, 3000}, {"wav", writeWavFile, 2500, 12000}};

struct FuseCase {
    int machine;  // index into FuseMachines
    FuseTape tape;
    int form;  // index into FuseForms
    int run;   // the case's own number, for its display
};

void PrintTo(const FuseCase& c, std::ostream* out) {
    const char* tapes[] = {"the picture tape", "a 48K animation tape", "a 128K animation tape"};
    *out << tapes[c.tape] << " as ." << FuseForms[c.form].extension << " in Fuse's " << FuseMachines[c.machine].name;
}

class FuseTest : public ::testing::TestWithParam<FuseCase> {};

TEST_P(FuseTest, LoadsAndPlaysOnTime) {
    if (!have("fuse-sdl") || !have("xvfb-run") || !std::filesystem::exists(OpenSeRom))
        GTEST_SKIP() << "needs fuse-sdl, xvfb-run and " << OpenSeRom << " (Debian: fuse-emulator-sdl, xvfb, opense-basic)";
    const FuseCase c = GetParam();
    const FuseMachine& machine = FuseMachines[c.machine];
    TempDir dir;
    const FuseForm& form = FuseForms[c.form];
    const std::string tapeName = dir.file(std::string("tape.") + form.extension);
    int id = 0;
    std::string script = typeLoad(id);
    int expected = FuseFine;
    if (c.tape == FuseTapePicture) {
        const auto frames = fuseFrames(8);
        Picture picture;
        std::copy(frames[7].begin(), frames[7].end(), picture.attributes());
        ASSERT_TRUE(form.write(pictureTape(picture), tapeName, {}));
        script += breakpoint(id, "ti 1000 if spectrum:frames==" + std::to_string(form.pictureFrames),
                             "exit 10 + ([23621]==30) + 2*([22528]==" + std::to_string(frames[7][0]) + ") + 4*([23295]==" +
                                 std::to_string(frames[7][767]) + ")\n");
        expected = FusePictureShown;
    } else {
        const bool banked = c.tape == FuseTape128;
        const auto frames = fuseFrames(banked ? 140 : 12);
        const AnimationTapeBuild build =
            buildAnimationTape(frames, {50, false, banked ? SpectrumModel128K : SpectrumModel48K});
        ASSERT_FALSE(build.blocks.empty());
        ASSERT_TRUE(form.write(build.blocks, tapeName, {}));
        if (banked && !machine.paging) {
            script += breakpoint(id, "ti 1000 if spectrum:frames==" + std::to_string(form.needs128Frames), "exit 20 + ([23621]==15) + 2*(([23610]&127)==8)\n");
            expected = FuseNeeds128;
        } else {
            script += playChecks(id, banked ? bankedplayer::FrameShown : player::FrameShown, static_cast<int>(frames.size()),
                                 machine.firstPaperTState);
        }
    }
    script += breakpoint(id, "ti 100 if spectrum:frames>60000", "exit 4\n");
    EXPECT_EQ(runFuse(machine, tapeName, script, c.run), expected)
        << script << "\nwhat xvfb-run and Fuse said:\n" << textOf(tapeName + ".log");
}

std::vector<FuseCase> everyCase() {
    std::vector<FuseCase> cases;
    int run = 0;
    for (int m = 0; m < static_cast<int>(std::size(FuseMachines)); ++m)
        for (const FuseTape tape : {FuseTapePicture, FuseTape48, FuseTape128}) cases.push_back({m, tape, 0, run++});
    // The other forms on the 48K and the 128K.
    for (const int form : {1, 2})
        for (const int m : {0, 1})
            for (const FuseTape tape : {FuseTapePicture, FuseTape128}) cases.push_back({m, tape, form, run++});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Machines, FuseTest, ::testing::ValuesIn(everyCase()));

}  // namespace
