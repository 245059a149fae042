#include "convert/Convert.h"

#include <algorithm>
#include <memory>

#include "tape/AnimationTape.h"
#include "files/TapeMessage.h"
#include "convert/ConvertArguments.h"
#include "convert/ConvertInput.h"
#include "files/FormTable.h"
#include "files/FileIo.h"
#include "files/FileNames.h"
#include "formats/SourceCode.h"
#include "model/Picture.h"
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
    if (!failure.file.empty() && text.find(failure.file) == std::string::npos) text += " " + failure.file;
    err << "murava-convert: " << failure.title << ": " << text;
    if (!failure.cause.empty()) err << ": " << failure.cause;
    err << "\n";
    return 1;
}

int writeFailed(const std::string& name, WriteResult result, std::ostream& err) {
    FileMessage failure = messageNaming("File error", "cannot write", name);
    failure.cause = writeFailureReason(result);
    return report(failure, err);
}

// --help and --version answer only when they stand alone.
std::optional<int> answerAlone(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    for (const std::string_view word : {"--help", "--version"}) {
        if (std::find(args.begin(), args.end(), std::string(word)) == args.end()) continue;
        if (args.size() != 1 || args[0] != word) return usageError(std::string(word) + " stands alone", err);
        out << (word == "--help" ? convertHelpText() : std::string(ConvertVersion) + "\n");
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
    if (std::holds_alternative<UnknownInputForm>(loaded)) return usageError("cannot tell the form of " + input + "; give --from", err);
    if (const auto* failure = std::get_if<FileMessage>(&loaded)) return report(*failure, err);
    return std::nullopt;
}

// Two or more INPUTs: the frames of an animation tape, in the order given.
int convertAnimation(const ConvertArguments& options, std::ostream& err) {
    const FileForm& tape = animationForm();
    const FileForm* to = options.isGiven("to") ? outputFormNamed(options.value("to"))
                                               : formOfExtension(lowerExtension(options.output), FormOutput);
    if (to != &tape)
        return usageError("two or more INPUTs make an animation, which only a tape (." + std::string(firstExtension(tape)) +
                              ") holds", err);
    AnimationOptions animation;
    const std::string& fps = options.value("fps");
    const bool digits = !fps.empty() && fps.size() <= 2 && fps.find_first_not_of("0123456789") == std::string::npos;
    animation.framesPerSecond = digits ? std::stoi(fps) : 0;
    if (animation.framesPerSecond < MinFramesPerSecond || animation.framesPerSecond > MaxFramesPerSecond)
        return usageError("--fps takes a whole number from 1 to 50, not '" + fps + "'", err);
    animation.once = options.isGiven("once");
    animation.machine = options.value("machine") == "128" ? SpectrumModel128K : SpectrumModel48K;

    std::vector<CellBytes> frames;
    for (const std::string& input : options.inputs) {
        const auto picture = std::make_unique<Picture>();
        if (const auto status = loadInput(*picture, input, options, FormFrame, err)) return *status;
        frames.push_back(encodeAttributes(*picture));
    }
    const AnimationTapeBuild build = buildAnimationTape(frames, animation);
    if (build.tape.empty()) return report(framesDoNotFitMessage(build, frames.size()), err);
    const std::string name = forceExtension(options.output, firstExtension(tape));
    if (const WriteResult written = writeFileSafely(name, build.tape); !written) return writeFailed(name, written, err);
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
    if (options.inputs.size() > 1) return convertAnimation(options, err);
    if (options.isGiven("fps") || options.isGiven("once")) return usageError("--fps and --once need two or more INPUTs", err);
    if (options.isGiven("machine")) return usageError("--machine needs two or more INPUTs", err);

    const FileForm* save = options.isGiven("to") ? outputFormNamed(options.value("to"))
                                                 : formOfExtension(lowerExtension(options.output), FormOutput);
    if (!save) return usageError("cannot tell the form to write " + options.output + " in; give --to", err);

    // The picture starts as the painter's does: every cell index 0, attribute 0.
    const auto picture = std::make_unique<Picture>();
    if (const auto status = loadInput(*picture, options.inputs.front(), options, FormInput, err)) return *status;
    const auto renderer = std::make_unique<Renderer>(*picture);
    renderer->viewMode = options.value("view") == "zx" ? ViewZx : ViewIndexed;
    renderer->redrawView();
    const std::string name = forceExtension(options.output, firstExtension(*save));
    if (const WriteResult written = save->save({*picture, renderer->renderImage()}, name); !written)
        return writeFailed(name, written, err);
    return 0;
}
