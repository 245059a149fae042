/*
 * Builds the texts that say an animation is too long for a tape. Each is put together from the
 * same pieces: the machine, how many frames fit, the missing bytes where known, and for a moving
 * picture the seconds that fit. With 25 of 120 frames fitting, 300 bytes missing and 10 frames a
 * second, the text ends "25 of 120 fit, 300 bytes are missing; about 2.5 s fit at 10 frames a
 * second: try --duration."
 */
#include "files/TapeMessage.h"

#include <cmath>
#include <string>

namespace {

std::string doNotFit(SpectrumModel machine) {
    return "The frames do not fit in a " + std::string(spectrumModelName(machine)) + " Spectrum: ";
}

std::string frames(std::size_t fit, const ClipCount& count) {
    return std::to_string(fit) + " of " + std::to_string(count.frames) + (count.more ? " or more" : "") + " fit";
}

// "; about 4.9 s fit at 10 frames a second: try --duration.": tenths below 10 s, whole seconds above, never rounded up.
std::string span(const char* about, std::size_t fit, int framesPerSecond) {
    // Without a rate there are no seconds to tell, and the full stop alone ends the sentence.
    if (framesPerSecond <= 0) return ".";
    const double seconds = double(fit) / framesPerSecond;
    // The casts cut off instead of rounding: 59 frames at 6 a second are 9.83 s, tenfold 98, shown
    // as "9.8"; 125 at 10 are shown as "12".
    const std::string shown = seconds < 10 ? std::to_string(int(seconds * 10) / 10) + "." + std::to_string(int(seconds * 10) % 10)
                                           : std::to_string(static_cast<long long>(seconds));
    const std::string rate = framesPerSecond == 1 ? "1 frame a second" : std::to_string(framesPerSecond) + " frames a second";
    return "; " + std::string(about) + " " + shown + " s fit at " + rate + ": try --duration.";
}

FileMessage tapeSize(std::string text) { return {"Tape size", std::move(text), {}, {}}; }

}  // namespace

FileMessage framesDoNotFitMessage(const AnimationTapeBuild& build, std::size_t frameCount) {
    // The other ClipCount fields keep their defaults, so the missing bytes are told and no seconds
    // are.
    return clipDoesNotFitMessage(build, {frameCount});
}

FileMessage clipDoesNotFitMessage(const AnimationTapeBuild& build, const ClipCount& count) {
    std::string text = doNotFit(build.machine) + frames(build.framesThatFit, count);
    // The build's figure covers only the frames that were made, so it is left out when the clip
    // goes on past them.
    if (count.sampledAll && !count.more) text += ", " + std::to_string(build.bytesMissing) + " bytes are missing";
    return tapeSize(text + span("about", build.framesThatFit, count.framesPerSecond));
}

FileMessage clipTooLongMessage(SpectrumModel machine, std::size_t most, const ClipCount& count) {
    return tapeSize(doNotFit(machine) + "at most " + frames(most, count) + span("at most", most, count.framesPerSecond));
}
