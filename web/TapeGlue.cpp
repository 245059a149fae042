// The animation tape of a moving picture the browser decodes: its frames,
// with their display times, go through the converter's own sampler on the
// tape's clock (convert/ClipSampler.cpp) and frame converter, then fitted to
// memory when asked and built into the tape, as murava-convert makes it.
#include <emscripten/emscripten.h>

#include <memory>
#include <string>
#include <utility>

#include "convert/ClipSampler.h"
#include "files/FileIo.h"
#include "files/FileMessage.h"
#include "files/FileNames.h"
#include "files/FormTable.h"
#include "files/TapeMessage.h"
#include "imaging/AttributeDistances.h"
#include "tape/AnimationTape.h"
#include "tape/FitMemory.h"
#include "web/PageChoices.h"
#include "web/WebHost.h"

namespace {

struct TapeRun {
    std::unique_ptr<imaging::FrameConverter> converter;
    TapeFrames frames;
    std::unique_ptr<ClipSampler> sampler;
};

TapeRun* run = nullptr;
std::string tapeName;  // of the tape last written

void showMessage(const FileMessage& message) {
    pageMessage(message.title.data(), static_cast<int>(message.title.size()), message.text.data(),
                static_cast<int>(message.text.size()));
}

}  // namespace

extern "C" {

// The rate a clip of this own rate (0: unknown) is taped at when none is given.
EMSCRIPTEN_KEEPALIVE int muravaTapeOwnRate(double framesPerSecond) {
    imaging::FrameConverter converter(pageImportOptions(), imaging::DefaultHold);
    TapeFrames frames;
    ClipSampler sampler(0, {}, converter, frames);
    (void)sampler.begin({0, 0, framesPerSecond});
    return sampler.framesPerSecond();
}

EMSCRIPTEN_KEEPALIVE double muravaTapeDefaultHold() { return imaging::DefaultHold; }

// A new tape: fps 0 takes the clip's own rate; duration < 0 runs to the end.
// Returns what begin says of the first frame (moving::FrameNeed).
EMSCRIPTEN_KEEPALIVE int muravaTapeBegin(int fps, double start, double duration, double hold, int keepExact, int width,
                                         int height, double ownRate) {
    delete run;
    run = new TapeRun;
    run->converter = std::make_unique<imaging::FrameConverter>(pageImportOptions(), static_cast<float>(hold));
    run->frames.keepExact = keepExact != 0;
    run->sampler = std::make_unique<ClipSampler>(fps, ClipCut{start, duration}, *run->converter, run->frames);
    return run->sampler->begin({width, height, ownRate});
}

EMSCRIPTEN_KEEPALIVE int muravaTapeWants(double start, double end) { return run->sampler->wants({start, end}); }

// One frame's pixels, 8-bit RGBA with straight alpha.
EMSCRIPTEN_KEEPALIVE void muravaTapeFrame(const std::uint8_t* rgba, int width, int height, double start, double end) {
    const imaging::Srgb8Image image{rgba, width, height, static_cast<std::ptrdiff_t>(width) * 4, imaging::PixelRgba};
    run->sampler->frame(image, {start, end});
}

EMSCRIPTEN_KEEPALIVE int muravaTapeFramesMade() { return static_cast<int>(run->sampler->framesMade()); }

// The tape written into the working folder as NAME.tap; its name through
// muravaTapeName. A clip that gave no frame, or frames that do not fit, show
// the converter's message.
EMSCRIPTEN_KEEPALIVE int muravaTapeFinish(const char* name, int fitMemory, int machine, const char* clipName,
                                          const char* startText) {
    tapeName.clear();
    if (!run) return 0;
    const std::unique_ptr<TapeRun> done(std::exchange(run, nullptr));
    if (done->sampler->framesMade() == 0) {
        showMessage(messageNaming("File format", "no frames from --start " + std::string(startText) + " on:", clipName));
        return 0;
    }
    AnimationOptions animation;
    animation.framesPerSecond = done->sampler->framesPerSecond();
    animation.machine = machine == 128 ? SpectrumModel128K : SpectrumModel48K;
    TapeFrames& frames = done->frames;
    if (fitMemory) {
        const frames::FitInput input{frames.exact, imaging::attributeDistances().data(), animation.once};
        (void)frames::fitToMemory(frames.shown, input, animationBudget(animation.machine));
    }
    const AnimationTapeBuild build = buildAnimationTape(frames.shown, animation);
    if (build.tape.empty()) {
        showMessage(framesDoNotFitMessage(build, frames.shown.size()));
        return 0;
    }
    const std::string file = forceExtension(name, firstExtension(animationForm()));
    if (!writeFileSafely(file, build.tape)) {
        showMessage(messageNaming("File error", "cannot write", file));
        return 0;
    }
    tapeName = file;
    return 1;
}
EMSCRIPTEN_KEEPALIVE const char* muravaTapeName() { return tapeName.c_str(); }

// Cancel: the frames so far are dropped.
EMSCRIPTEN_KEEPALIVE void muravaTapeCancel() {
    delete run;
    run = nullptr;
}

}  // extern "C"
