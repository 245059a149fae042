/*
 * Words the message for an animation whose frames overflow the machine's memory, from the counts
 * in the build; the message's file and cause stay empty.
 */
#include "files/TapeMessage.h"

#include <string>

FileMessage framesDoNotFitMessage(const AnimationTapeBuild& build, std::size_t frameCount) {
    FileMessage message;
    message.title = "Tape size";
    message.text = "The frames do not fit in a " + std::string(spectrumModelName(build.machine)) + " Spectrum: " + std::to_string(build.framesThatFit) + " of " +
                   std::to_string(frameCount) + " fit, " + std::to_string(build.bytesMissing) + " bytes are missing.";
    return message;
}
