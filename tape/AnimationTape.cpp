#include "tape/AnimationTape.h"

#include <algorithm>
#include <string>

#include "BankedPlayerCode.h"
#include "PlayerCode.h"
#include "tape/BankLayout.h"
#include "tape/FrameChanges.h"
#include "tape/PictureTape.h"
#include "tape/TapeBlock.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Where things are in a 48K Spectrum's memory once the loader runs.
constexpr unsigned ProgramStart = 23755;  // PROG, the first BASIC line, without Interface 1
// Between the program and the stack: the variables' end mark, the edit line,
// the workspace LOAD takes for the headers (34 bytes), the calculator stack of
// the USR expressions, and the 50 bytes CLEAR insists on above all of them.
constexpr unsigned BasicWorkspace = 160;
// Below the CLEAR address: the GO SUB stack's end mark and the error address,
// the ROM's calls while it loads a block or evaluates USR, and the player's:
// two nested calls, the interrupt's return address and its handler's push.
constexpr unsigned MachineStack = 128;

constexpr unsigned AutoStartLine = 10;

// Tokens of the stored form of BASIC.
namespace token {
constexpr std::uint8_t Clear = 0xFD, Load = 0xEF, Code = 0xAF, Randomize = 0xF9, Usr = 0xC0, Number = 0x0E,
                       EndOfLine = 0x0D, If = 0xFA, Then = 0xCB, Print = 0xF5, Stop = 0xE2;
}

// What a 48K given a 128K tape prints before it stops.
constexpr std::string_view Needs128 = "This tape needs a 128K Spectrum.";

// Where a 128K tape's changes go on after the CODE block: the banks paged in
// at 0xC000 in the player's order (Banks), bank 0 only up to the
// user-defined graphics that 48 BASIC keeps at its top.
constexpr unsigned BankTop = 0xC000, UserGraphics = 0xFF58, BankSize = 0x4000;
constexpr unsigned BankSizes[] = {UserGraphics - BankTop, BankSize, BankSize, BankSize, BankSize, BankSize};

// The player's addresses a tape writer needs, for either machine.
struct PlayerPlace {
    unsigned origin, start;
    unsigned firstFrame, loopStart, frameRate;  // the variables it sets
    std::span<const std::uint8_t> code;
};
constexpr PlayerPlace Player48{player::Origin, player::Start, player::FirstFrame, player::LoopStart, player::FrameRate,
                               player::Code};
constexpr PlayerPlace PlayerBanked{bankedplayer::Origin,    bankedplayer::Start,     bankedplayer::FirstFrame,
                                   bankedplayer::LoopStart, bankedplayer::FrameRate, bankedplayer::Code};

static_assert(bankedplayer::BankMark == frames::BankMark && bankedplayer::LoopMark == frames::LoopMark);
static_assert(bankedplayer::BankCount == 1 + std::size(BankSizes));

const PlayerPlace& playerFor(SpectrumModel machine) { return machine == SpectrumModel48K ? Player48 : PlayerBanked; }

// A numeric literal: its ASCII digits, then 0x0E and the five-byte small
// integer form 00 00 low high 00.
void appendNumber(Bytes& body, unsigned value) {
    for (const char digit : std::to_string(value)) body.push_back(static_cast<std::uint8_t>(digit));
    body.insert(body.end(), {token::Number, 0x00, 0x00, static_cast<std::uint8_t>(value & 0xFF),
                             static_cast<std::uint8_t>(value >> 8), 0x00});
}

// A line: its number (big-endian), its length (little-endian, counting the
// body and the end-of-line byte), the body, 0x0D.
void appendLine(Bytes& program, unsigned number, const Bytes& body) {
    const std::size_t length = body.size() + 1;
    program.insert(program.end(), {static_cast<std::uint8_t>(number >> 8), static_cast<std::uint8_t>(number & 0xFF),
                                   static_cast<std::uint8_t>(length & 0xFF), static_cast<std::uint8_t>(length >> 8)});
    program.insert(program.end(), body.begin(), body.end());
    program.push_back(token::EndOfLine);
}

//    0 REM <the checkerboard routine>                          the single-picture loader's
//   10 CLEAR <below the CODE block>: LOAD ""CODE
//   15 IF USR <LoadBanks> THEN PRINT "This tape needs a 128K Spectrum.": STOP     128K only
//   20 BORDER 0: RANDOMIZE USR (PEEK 23635+256*PEEK 23636+5)    the single-picture loader's
//   30 RANDOMIZE USR <the player's start>
Bytes loaderProgram(unsigned codeStart, SpectrumModel machine) {
    const auto shared = [](unsigned number) {
        const auto line = loaderLine(number);
        return Bytes(line.begin(), line.end());
    };
    Bytes program = shared(0);

    Bytes line10 = {token::Clear};
    appendNumber(line10, codeStart - 1);
    line10.insert(line10.end(), {':', token::Load, '"', '"', token::Code});
    appendLine(program, 10, line10);

    if (machine == SpectrumModel128K) {
        Bytes line15 = {token::If, token::Usr};
        appendNumber(line15, bankedplayer::LoadBanks);
        line15.insert(line15.end(), {token::Then, token::Print, '"'});
        line15.insert(line15.end(), Needs128.begin(), Needs128.end());
        line15.insert(line15.end(), {'"', ':', token::Stop});
        appendLine(program, 15, line15);
    }

    const Bytes line20 = shared(20);
    program.insert(program.end(), line20.begin(), line20.end());

    Bytes line30 = {token::Randomize, token::Usr};
    appendNumber(line30, playerFor(machine).start);
    appendLine(program, 30, line30);
    return program;
}

// The program's length does not depend on the addresses: they all have five digits.
std::size_t loaderLength(SpectrumModel machine) { return loaderProgram(playerFor(machine).origin, machine).size(); }

// The bytes below the player that the CODE block may fill.
std::size_t lowRoom(SpectrumModel machine) {
    return playerFor(machine).origin - (ProgramStart + loaderLength(machine) + BasicWorkspace + MachineStack);
}

// The changes of every frame: the first against nothing, each next against the
// one before, and to close a loop the last against the first. Returns where
// the second frame's changes start.
std::size_t appendStream(Bytes& stream, std::span<const CellBytes> frames, bool once) {
    std::size_t loopStart = 0;
    frames::forEachChange(frames, once, [&](const CellBytes* before, const CellBytes& after, std::uint8_t mark, std::size_t i) {
        frames::appendChanges(stream, before, after, mark);
        if (i == 0) loopStart = stream.size();
    });
    return loopStart;
}

void setWord(Bytes& code, unsigned origin, unsigned address, unsigned value) {
    code[address - origin] = static_cast<std::uint8_t>(value & 0xFF);
    code[address - origin + 1] = static_cast<std::uint8_t>(value >> 8);
}

// How many of the first frames fit in `capacity` bytes, and the size of all.
// The loop of the first frames is closed by a change from the last of them
// back to the first, measured for each count.
std::pair<std::size_t, std::size_t> countFitting(std::span<const CellBytes> frames, bool once, std::size_t capacity) {
    std::size_t fitting = 0, open = 0, closed = 0;  // the changes up to frame i, without and with the loop's closing change
    frames::forEachChange(frames, true, [&](const CellBytes* before, const CellBytes& after, std::uint8_t, std::size_t i) {
        open += frames::changesSize(before, after);
        closed = once ? open : open + frames::changesSize(&after, frames.front());
        if (closed <= capacity) fitting = i + 1;
    });
    return {fitting, closed};
}

// The places of a 128K tape: the CODE block's room, then the banks'.
std::vector<std::size_t> placeSizes() {
    std::vector<std::size_t> sizes = {lowRoom(SpectrumModel128K)};
    sizes.insert(sizes.end(), std::begin(BankSizes), std::end(BankSizes));
    return sizes;
}

// How many of the first frames fit in the banked layout, and what all of them lack.
std::pair<std::size_t, std::size_t> countFittingBanked(std::span<const CellBytes> frames, bool once) {
    banks::BankLayout layout(placeSizes());
    std::size_t fitting = 0, missing = 0;
    Bytes changes;
    // The stream as `once` would end it; the loop's closing change measured for each count.
    frames::forEachChange(frames, true, [&](const CellBytes* before, const CellBytes& after, std::uint8_t mark, std::size_t i) {
        changes.clear();
        frames::appendChanges(changes, before, after, once ? mark : frames::NextMark);
        layout.lay(changes);
        banks::LayCursor end = layout.cursor();
        if (!once) {
            changes.clear();
            frames::appendChanges(changes, &after, frames.front(), frames::LoopMark);
            end = layout.measure(end, changes);
        }
        missing = layout.overflow(end);
        if (missing == 0) fitting = i + 1;
    });
    return {fitting, missing};
}

// The player for one tape: its code with the variables the writer sets.
Bytes playerCode(const PlayerPlace& place, unsigned firstFrame, unsigned loopStart, int framesPerSecond) {
    Bytes code(place.code.begin(), place.code.end());
    setWord(code, place.origin, place.firstFrame, firstFrame);
    setWord(code, place.origin, place.loopStart, loopStart);
    code[place.frameRate - place.origin] =
        static_cast<std::uint8_t>(std::clamp(framesPerSecond, MinFramesPerSecond, MaxFramesPerSecond));
    return code;
}

void appendLoaderAndCode(tapeblock::Blocks& tape, SpectrumModel machine, unsigned start, const Bytes& code) {
    const Bytes program = loaderProgram(start, machine);
    tape.push_back(tapeblock::headerBlock(tapeblock::programHeader("chunky", static_cast<unsigned>(program.size()), AutoStartLine)));
    tape.push_back(tapeblock::dataBlock(program));
    tape.push_back(tapeblock::headerBlock(tapeblock::codeHeader("frames", static_cast<unsigned>(code.size()), start)));
    tape.push_back(tapeblock::dataBlock(code));
}

// The changes laid into the CODE block and the banks; the loop's second
// frame found where the layout put it.
void buildBankedTape(AnimationTapeBuild& build, std::span<const CellBytes> frames, const AnimationOptions& options) {
    banks::BankLayout layout(placeSizes());
    Bytes changes;
    banks::LayCursor loop;
    frames::forEachChange(frames, options.once, [&](const CellBytes* before, const CellBytes& after, std::uint8_t mark, std::size_t i) {
        changes.clear();
        frames::appendChanges(changes, before, after, mark);
        layout.lay(changes);
        if (i == 0) loop = layout.cursor();
    });
    const auto& places = layout.places();
    Bytes code = places[0];
    const unsigned start = PlayerBanked.origin - static_cast<unsigned>(code.size());
    // Where the second frame starts: a run, or the mark that pages the next bank in.
    const unsigned loopAddress = loop.place == 0 ? start + static_cast<unsigned>(loop.used) : BankTop + static_cast<unsigned>(loop.used);
    Bytes player = playerCode(PlayerBanked, start, loopAddress, options.framesPerSecond);
    player[bankedplayer::LoopBank - PlayerBanked.origin] = static_cast<std::uint8_t>(loop.place);
    for (std::size_t b = 1; b + 1 < places.size(); ++b)
        setWord(player, PlayerBanked.origin, bankedplayer::BankLengths + 2 * static_cast<unsigned>(b - 1),
                static_cast<unsigned>(places[b].size()));
    code.insert(code.end(), player.begin(), player.end());
    appendLoaderAndCode(build.blocks, SpectrumModel128K, start, code);
    for (std::size_t b = 1; b + 1 < places.size() && !places[b].empty(); ++b) build.blocks.push_back(tapeblock::dataBlock(places[b]));
}

}  // namespace

std::size_t animationCapacity(SpectrumModel machine) {
    if (machine == SpectrumModel48K) return lowRoom(machine);
    banks::BankLayout layout(placeSizes());
    return layout.room();
}

std::size_t animationBudget(SpectrumModel machine) {
    if (machine == SpectrumModel48K) return animationCapacity(machine);
    constexpr std::size_t PlaceEndCost = 4;  // a cut run's second header, a place left short of one run
    return animationCapacity(machine) - PlaceEndCost * placeSizes().size();
}

std::size_t mostAnimationFrames(SpectrumModel machine, bool once) {
    Bytes first;
    frames::appendChanges(first, nullptr, CellBytes{}, frames::NextMark);
    constexpr std::size_t MarkBytes = 2;  // skip 0, the end mark
    const std::size_t loop = once ? 0 : MarkBytes;
    if (machine == SpectrumModel48K) {
        const std::size_t room = animationCapacity(machine);
        return room < first.size() + loop ? 0 : 1 + (room - first.size() - loop) / MarkBytes;
    }
    // The banks: end marks laid one after another until one spills over.
    banks::BankLayout layout(placeSizes());
    layout.lay(first);
    const std::uint8_t mark[] = {0, frames::NextMark};
    std::size_t marks = 1;
    for (banks::LayCursor at = layout.cursor();; ++marks) {
        at = layout.measure(at, mark);
        if (layout.overflow(at) > 0) break;
    }
    return marks - loop / MarkBytes;
}

const char* spectrumModelName(SpectrumModel machine) { return machine == SpectrumModel48K ? "48K" : "128K"; }

AnimationTapeBuild buildAnimationTape(std::span<const CellBytes> frames, const AnimationOptions& options) {
    AnimationTapeBuild build;
    build.machine = options.machine;
    if (frames.empty()) return build;
    if (options.machine == SpectrumModel128K) {
        const auto [fitting, missing] = countFittingBanked(frames, options.once);
        build.framesThatFit = fitting;
        build.bytesMissing = missing;
        if (missing == 0) buildBankedTape(build, frames, options);
        return build;
    }
    const auto [fitting, size] = countFitting(frames, options.once, animationCapacity());
    build.framesThatFit = fitting;
    if (size > animationCapacity()) {
        build.bytesMissing = size - animationCapacity();
        return build;
    }
    // The CODE block: the frames' changes, ending where the player starts.
    Bytes code;
    const std::size_t loopStart = appendStream(code, frames, options.once);
    const unsigned start = player::Origin - static_cast<unsigned>(code.size());
    const Bytes player = playerCode(Player48, start, start + static_cast<unsigned>(loopStart), options.framesPerSecond);
    code.insert(code.end(), player.begin(), player.end());
    appendLoaderAndCode(build.blocks, SpectrumModel48K, start, code);
    return build;
}
