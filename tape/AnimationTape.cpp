#include "tape/AnimationTape.h"

#include <algorithm>
#include <string>

#include "PlayerCode.h"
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
                       EndOfLine = 0x0D;
}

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
//   20 BORDER 0: RANDOMIZE USR (PEEK 23635+256*PEEK 23636+5)    the single-picture loader's
//   30 RANDOMIZE USR <the player's start>
Bytes loaderProgram(unsigned codeStart) {
    const auto shared = [](unsigned number) {
        const auto line = loaderLine(number);
        return Bytes(line.begin(), line.end());
    };
    Bytes program = shared(0);

    Bytes line10 = {token::Clear};
    appendNumber(line10, codeStart - 1);
    line10.insert(line10.end(), {':', token::Load, '"', '"', token::Code});
    appendLine(program, 10, line10);

    const Bytes line20 = shared(20);
    program.insert(program.end(), line20.begin(), line20.end());

    Bytes line30 = {token::Randomize, token::Usr};
    appendNumber(line30, player::Start);
    appendLine(program, 30, line30);
    return program;
}

// The program's length does not depend on the addresses: they all have five digits.
std::size_t loaderLength() { return loaderProgram(player::Origin).size(); }

// The changes of every frame: the first against nothing, each next against the
// one before, and to close a loop the last against the first. Returns where
// the second frame's changes start.
std::size_t appendStream(Bytes& stream, std::span<const CellBytes> frames, bool once) {
    std::size_t loopStart = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const bool last = i + 1 == frames.size();
        frames::appendChanges(stream, i ? &frames[i - 1] : nullptr, frames[i],
                              last && once ? frames::LastMark : frames::NextMark);
        if (i == 0) loopStart = stream.size();
    }
    if (!once) frames::appendChanges(stream, &frames.back(), frames.front(), frames::LoopMark);
    return loopStart;
}

void setWord(Bytes& code, unsigned address, unsigned value) {
    code[address - player::Origin] = static_cast<std::uint8_t>(value & 0xFF);
    code[address - player::Origin + 1] = static_cast<std::uint8_t>(value >> 8);
}

// How many of the first frames fit in `capacity` bytes, and the size of all.
std::pair<std::size_t, std::size_t> countFitting(std::span<const CellBytes> frames, bool once, std::size_t capacity) {
    std::size_t fitting = 0, open = 0;  // the changes up to frame i, without the loop's closing change
    for (std::size_t i = 0; i < frames.size(); ++i) {
        open += frames::changesSize(i ? &frames[i - 1] : nullptr, frames[i]);
        const std::size_t closed = once ? open : open + frames::changesSize(&frames[i], frames.front());
        if (closed <= capacity) fitting = i + 1;
        if (i + 1 == frames.size()) return {fitting, closed};
    }
    return {fitting, 0};
}

}  // namespace

std::size_t animationCapacity() {
    return player::Origin - (ProgramStart + loaderLength() + BasicWorkspace + MachineStack);
}

AnimationTapeBuild buildAnimationTape(std::span<const CellBytes> frames, const AnimationOptions& options) {
    AnimationTapeBuild build;
    if (frames.empty()) return build;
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
    Bytes playerCode(std::begin(player::Code), std::end(player::Code));
    setWord(playerCode, player::FirstFrame, start);
    setWord(playerCode, player::LoopStart, start + static_cast<unsigned>(loopStart));
    playerCode[player::FrameRate - player::Origin] =
        static_cast<std::uint8_t>(std::clamp(options.framesPerSecond, MinFramesPerSecond, MaxFramesPerSecond));
    code.insert(code.end(), playerCode.begin(), playerCode.end());

    const Bytes program = loaderProgram(start);
    tapeblock::appendHeaderBlock(build.tape, tapeblock::programHeader("chunky", program.size(), AutoStartLine));
    tapeblock::appendBlock(build.tape, tapeblock::DataFlag, program);
    tapeblock::appendHeaderBlock(build.tape, tapeblock::codeHeader("frames", code.size(), start));
    tapeblock::appendBlock(build.tape, tapeblock::DataFlag, code);
    return build;
}
