#include "convert/Convert.h"

#include <algorithm>
#include <iomanip>
#include <memory>
#include <new>
#include <stdexcept>

#include "MuravaVersion.h"
#include "convert/AnimationBlocks.h"
#include "convert/ClipSampler.h"
#include "convert/ConvertArguments.h"
#include "convert/ConvertInput.h"
#include "convert/FrameError.h"
#include "convert/MotionOptions.h"
#include "convert/MovingInput.h"
#include "convert/TapeArguments.h"
#include "files/FileIo.h"
#include "files/FileNames.h"
#include "forms/FormTable.h"
#include "forms/SourceCode.h"
#include "model/Picture.h"
#include "tape/AnimationTape.h"
#include "tape/FitMemory.h"
#include "view/Renderer.h"

namespace {

int usageError(const std::string& why, std::ostream& err) {
    err << "murava-convert: " << why << "\n" << convertUsage();
    return 2;
}

// One line: the message as the window words it, with the file on the same
// line and the cause after it.
int report(const FileMessage& failure, std::ostream& err) {
    std::string text = failure.text;
    std::replace(text.begin(), text.end(), '\n', ' ');
    // The name is added only when the text lacks it: "cannot write a.tap" stays as it is, while
    // "bad header" becomes "bad header a.tap".
    if (!failure.file.empty() && text.find(failure.file) == std::string::npos) text += " " + failure.file;
    err << "murava-convert: " << failure.title << ": " << text;
    if (!failure.cause.empty()) err << ": " << failure.cause;
    err << "\n";
    return 1;
}

int writeFailed(const std::string& name, WriteResult result, std::ostream& err) {
    FileMessage failure = messageNaming("File error", "cannot write", name);
    // As the cause, the reason is printed last on the line, after the file name.
    failure.cause = writeFailureReason(result);
    return report(failure, err);
}

// --help and --version answer only when they stand alone.
std::optional<int> answerAlone(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    for (const std::string_view word : {"--help", "--version"}) {
        if (std::find(args.begin(), args.end(), std::string(word)) == args.end()) continue;
        if (args.size() != 1 || args[0] != word) return usageError(std::string(word) + " stands alone", err);
        out << (word == "--help" ? convertHelpText() : std::string(ConvertProgram) + " " + MuravaVersion + "\n");
        return 0;
    }
    return std::nullopt;
}

// Reads one INPUT into a fresh picture, in the form --from names or its
// extension tells; pictures are imported with the import options. Returns
// the exit status when it fails.
std::optional<int> loadInput(Picture& picture, const std::string& input, const ConvertArguments& options, unsigned uses,
                             std::ostream& err) {
    const ImportOptionsParse import = importOptionsOf(options);
    if (!import.options) return usageError(import.error, err);
    const InputLoad loaded = loadConvertInput(picture, input, options.value("from"), *import.options, uses);
    // A form that cannot be told is a usage error, status 2; a file that fails is status 1.
    if (std::holds_alternative<UnknownInputForm>(loaded)) return usageError("cannot tell the form of " + input + "; give --from", err);
    if (const auto* failure = std::get_if<FileMessage>(&loaded)) return report(*failure, err);
    return std::nullopt;
}

// The frames of one moving INPUT, sampled on the tape's clock at `fps` (0:
// its own rate, which is then set). Returns the exit status when it fails.
std::optional<int> loadMovingInput(TapeFrames& frames, int& fps, const std::string& input, MovingKind kind,
                                   const ConvertArguments& options, const MotionOptions& motion, std::ostream& err) {
    if (auto unreadable = unreadableFile(input)) return report(*unreadable, err);
    const ImportOptionsParse import = importOptionsOf(options);
    decode::FrameConverter converter(*import.options, motion.hold);
    ClipSampler sampler(fps, motion.cut, converter, frames);
    if (const auto failure = decodeMoving(kind, input, motion.cut.start, sampler)) return report(*failure, err);
    fps = sampler.framesPerSecond();
    if (sampler.framesMade() == 0 && !frames.overflowing()) {
        FileMessage none = messageNaming("File format", "no frames from --start " + options.value("start") + " on:", input);
        return report(none, err);
    }
    return std::nullopt;
}

// What OUTPUT is to be written in: --to's form, or its extension's.
const FileForm* outputForm(const ConvertArguments& options) {
    return options.isGiven("to") ? outputFormNamed(options.value("to")) : formOfExtension(lowerExtension(options.output), FormOutput);
}

// The frames to a tape in its form, fitted to memory when asked; the report line when asked.
int writeAnimation(TapeFrames& frames, const AnimationOptions& animation, const MotionOptions& motion, bool clip,
                   const FileForm& form, const TapeOptions& tapeOptions, const std::string& output, std::ostream& out,
                   std::ostream& err) {
    const AnimationBlocks tape = animationBlocks(frames, animation, motion.fitMemory, clip);
    if (const auto* refused = std::get_if<FileMessage>(&tape)) return report(*refused, err);
    const std::string name = forceExtension(output, firstExtension(form));
    if (const WriteResult written = form.writeTape(std::get<tapeblock::Blocks>(tape), name, tapeOptions); !written)
        return writeFailed(name, written, err);
    if (motion.report) {
        out << frames.shown.size() << " frames at " << animation.framesPerSecond << " fps, "
            << frames::streamSize(frames.shown, animation.once) << " of " << animationCapacity(animation.machine)
            << " bytes of changes, mean OKLab error " << std::fixed << std::setprecision(4)
            << meanFrameError(frames.shown, frames.exact, motion.diffused) << " per cell\n";
    }
    return 0;
}

// Running out of memory, or asking for more than a vector can hold, is a
// file too large to convert, never an abort.
template <typename Work>
int guarded(const std::string& name, std::ostream& err, Work work) {
    const FileMessage tooLarge = messageNaming("File size", "too large to convert:", name);
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return report(tooLarge, err);
    } catch (const std::length_error&) {
        return report(tooLarge, err);
    }
}

// The frames of one INPUT of an animation: a picture's, or a moving
// picture's on the tape's clock. Returns the exit status, 0 when they came.
int addFrames(TapeFrames& frames, int& rate, const std::string& input, MovingKind kind, const ConvertArguments& options,
              const MotionOptions& motion, std::ostream& err) {
    if (kind != MovingNone) {
        // Past what any tape holds a clip is not decoded: it could only add frames.
        if (frames.overflowing()) {
            frames.countComplete = false;
            return 0;
        }
        return loadMovingInput(frames, rate, input, kind, options, motion, err).value_or(0);
    }
    const auto picture = std::make_unique<Picture>();
    if (const auto status = loadInput(*picture, input, options, FormFrame, err)) return *status;
    const CellBytes cells = encodeAttributes(*picture);
    frames.add(cells, cells);
    return 0;
}

// Two or more INPUTs, or one moving picture: the frames of an animation
// tape, in the order given.
int convertAnimation(const ConvertArguments& options, std::ostream& out, std::ostream& err) {
    const FileForm* to = outputForm(options);
    if (!isTapeForm(to)) return usageError("two or more INPUTs make an animation, which only a tape (" + tapeFormsText() + ") holds", err);
    const TapeOptionsParse tapeOptions = tapeOptionsOf(options, to);
    if (!tapeOptions.options) return usageError(tapeOptions.error, err);
    AnimationOptions animation;
    const std::string& fps = options.value("fps");
    const bool digits = !fps.empty() && fps.size() <= 2 && fps.find_first_not_of("0123456789") == std::string::npos;
    animation.framesPerSecond = digits ? std::stoi(fps) : 0;
    if (animation.framesPerSecond < MinFramesPerSecond || animation.framesPerSecond > MaxFramesPerSecond)
        return usageError("--fps takes a whole number from 1 to 50, not '" + fps + "'", err);
    animation.once = options.isGiven("once");
    animation.machine = options.value("machine") == "128" ? SpectrumModel128K : SpectrumModel48K;
    const MotionOptionsParse motion = motionOptionsOf(options);
    if (!motion.options) return usageError(motion.error, err);
    if (const ImportOptionsParse import = importOptionsOf(options); !import.options) return usageError(import.error, err);

    // One moving INPUT alone keeps its own rate unless --fps says otherwise.
    const bool ownRate = options.inputs.size() == 1 && !options.isGiven("fps");
    int rate = ownRate ? 0 : animation.framesPerSecond;
    TapeFrames frames = animationFrames(animation, motion.options->fitMemory, motion.options->fitMemory || motion.options->report);
    bool clip = false;
    for (const std::string& input : options.inputs) {
        const int status = guarded(input, err, [&] {
            const MovingKind kind = movingKindOf(input, options.value("from"));  // a WebP is read whole to count its frames
            clip = clip || kind != MovingNone;
            return addFrames(frames, rate, input, kind, options, *motion.options, err);
        });
        if (status != 0) return status;
    }
    animation.framesPerSecond = rate;
    return guarded(options.output, err, [&] {
        return writeAnimation(frames, animation, *motion.options, clip, *to, *tapeOptions.options, options.output, out, err);
    });
}

// One INPUT makes an animation when it is a moving picture and OUTPUT a tape.
bool makesAnimation(const ConvertArguments& options) {
    if (options.inputs.size() > 1) return true;
    return isTapeForm(outputForm(options)) && movingKindOf(options.inputs.front(), options.value("from")) != MovingNone;
}

// One INPUT to a picture form, or INPUTs to an animation tape.
int convertParsed(const ConvertArguments& options, std::ostream& out, std::ostream& err) {
    if (makesAnimation(options)) return convertAnimation(options, out, err);
    if (options.isGiven("fps") || options.isGiven("once")) return usageError("--fps and --once need two or more INPUTs", err);
    if (animationOptionGiven(options))
        return usageError("--start, --duration, --hold, --fit-memory and --report need an animation tape", err);
    if (options.isGiven("machine")) return usageError("--machine needs an animation tape", err);

    const FileForm* save = outputForm(options);
    if (!save) return usageError("cannot tell the form to write " + options.output + " in; give --to", err);
    const TapeOptionsParse tapeOptions = tapeOptionsOf(options, save);
    if (!tapeOptions.options) return usageError(tapeOptions.error, err);

    // The picture starts as the painter's does: every cell index 0, attribute 0.
    const auto picture = std::make_unique<Picture>();
    if (const auto status = loadInput(*picture, options.inputs.front(), options, FormInput, err)) return *status;
    const auto renderer = std::make_unique<Renderer>(*picture);
    renderer->viewMode = options.value("view") == "zx" ? ViewZx : ViewIndexed;
    renderer->redrawView();
    const std::string name = forceExtension(options.output, firstExtension(*save));
    if (const WriteResult written = save->save({*picture, renderer->renderImage(), *tapeOptions.options}, name); !written)
        return writeFailed(name, written, err);
    return 0;
}

}  // namespace

int convertMain(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    const auto end = std::find(args.begin(), args.end(), std::string("--"));
    if (const auto answer = answerAlone(args.first(static_cast<std::size_t>(end - args.begin())), out, err)) return *answer;
    const ConvertParse parsed = parseConvertArguments(args);
    if (!parsed.arguments) return usageError(parsed.error, err);
    const ConvertArguments& options = *parsed.arguments;
    if (const ImportOptionsParse import = importOptionsOf(options); !import.options) return usageError(import.error, err);
    // The INPUT and the frames of the animation guard themselves; this is for whatever else runs out.
    return guarded(options.inputs.front(), err, [&] { return convertParsed(options, out, err); });
}
