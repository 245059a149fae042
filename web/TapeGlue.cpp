// The animation tape of a moving picture the browser decodes: its frames,
// with their display times, go through the converter's own sampler on the
// tape's clock (convert/ClipSampler.cpp) and frame converter, then fitted to
// memory when asked and built into the tape by the converter's own path
// (convert/AnimationBlocks.cpp), written as a .tap.
#include <emscripten/emscripten.h>

#include <memory>
#include <string>
#include <utility>

#include "convert/AnimationBlocks.h"
#include "convert/ClipSampler.h"
#include "files/FileMessage.h"
#include "files/FileNames.h"
#include "forms/FormTable.h"
#include "web/PageChoices.h"
#include "web/WebHost.h"

namespace {

struct TapeRun {
    TapeRun(const AnimationOptions& animation, bool fitMemory, float hold)
        : animation(animation), fitMemory(fitMemory), frames(animationFrames(animation, fitMemory, fitMemory)),
          converter(pageImportOptions(), hold) {}
    AnimationOptions animation;
    bool fitMemory;
    TapeFrames frames;
    decode::FrameConverter converter;
    std::unique_ptr<ClipSampler> sampler;
};

TapeRun* run = nullptr;
std::string tapeName;  // of the tape last written

// The tape form the page writes animations in: the table's first that
// libspectrum is not needed for (the .tap).
constexpr const FileForm* pageTapeForm() {
    for (const FileForm& form : FileForms)
        if ((form.uses & FormAnimation) && !(form.uses & FormLibspectrum)) return &form;
    return nullptr;
}
static_assert(pageTapeForm(), "the page writes animation tapes in a form of its own");

void showMessage(const FileMessage& message) {
    pageMessage(message.title.data(), static_cast<int>(message.title.size()), message.text.data(),
                static_cast<int>(message.text.size()));
}

}  // namespace

extern "C" {

// The rate a clip of this own rate (0: unknown) is taped at when none is given.
EMSCRIPTEN_KEEPALIVE int muravaTapeOwnRate(double framesPerSecond) {
    decode::FrameConverter converter(pageImportOptions(), imaging::DefaultHold);
    TapeFrames frames(1, 0, false);
    ClipSampler sampler(0, {}, converter, frames);
    (void)sampler.begin({0, 0, framesPerSecond});
    return sampler.framesPerSecond();
}

EMSCRIPTEN_KEEPALIVE double muravaTapeDefaultHold() { return imaging::DefaultHold; }

// A new tape for the machine (48 or 128): fps 0 takes the clip's own rate;
// duration < 0 runs to the end; `seconds`, the clip's length (0: unknown),
// lets a clip no tape holds be refused before its frames are drawn, as the
// converter refuses it. Returns what begin says of the first frame
// (moving::FrameNeed).
EMSCRIPTEN_KEEPALIVE int muravaTapeBegin(int fps, double start, double duration, double hold, int fitMemory, int machine,
                                         int width, int height, double ownRate, double seconds) {
    AnimationOptions animation;
    animation.machine = machine == 128 ? SpectrumModel128K : SpectrumModel48K;
    delete run;
    run = new TapeRun(animation, fitMemory != 0, static_cast<float>(hold));
    run->sampler = std::make_unique<ClipSampler>(fps, ClipCut{start, duration}, run->converter, run->frames);
    return run->sampler->begin({width, height, ownRate, seconds});
}

EMSCRIPTEN_KEEPALIVE int muravaTapeWants(double start, double end) { return run->sampler->wants({start, end}); }

// One frame's pixels, 8-bit RGBA with straight alpha.
EMSCRIPTEN_KEEPALIVE void muravaTapeFrame(const std::uint8_t* rgba, int width, int height, double start, double end) {
    const imaging::Srgb8Image image{rgba, width, height, static_cast<std::ptrdiff_t>(width) * 4, imaging::PixelRgba};
    run->sampler->frame(image, {start, end});
}

EMSCRIPTEN_KEEPALIVE int muravaTapeFramesMade() { return static_cast<int>(run->sampler->framesMade()); }

// The tape written into the working folder as NAME.tap (pageTapeForm); its name through
// muravaTapeName. A clip that gave no frame, or frames that do not fit, show
// the converter's message.
EMSCRIPTEN_KEEPALIVE int muravaTapeFinish(const char* name, const char* clipName, const char* startText) {
    tapeName.clear();
    if (!run) return 0;
    const std::unique_ptr<TapeRun> done(std::exchange(run, nullptr));
    if (done->sampler->framesMade() == 0 && !done->frames.overflowing()) {
        showMessage(messageNaming("File format", "no frames from --start " + std::string(startText) + " on:", clipName));
        return 0;
    }
    AnimationOptions animation = done->animation;
    animation.framesPerSecond = done->sampler->framesPerSecond();
    const AnimationBlocks tape = animationBlocks(done->frames, animation, done->fitMemory, true);
    if (const auto* refused = std::get_if<FileMessage>(&tape)) {
        showMessage(*refused);
        return 0;
    }
    const FileForm& form = *pageTapeForm();
    const std::string file = forceExtension(name, firstExtension(form));
    if (!form.writeTape(std::get<tapeblock::Blocks>(tape), file, {})) {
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
