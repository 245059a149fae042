#include "convert/AnimationBlocks.h"

#include "files/TapeMessage.h"
#include "imaging/AttributeDistances.h"
#include "tape/FitMemory.h"

namespace {

// What the frames' changes may take at most before no tape holds them: the
// machine's room less the way back to the first frame, an end mark at least.
std::size_t changeRoom(const AnimationOptions& animation, bool fitMemory) {
    constexpr std::size_t EndMarkBytes = 2;
    if (fitMemory) return 0;
    return animationCapacity(animation.machine) - (animation.once ? 0 : EndMarkBytes);
}

}  // namespace

TapeFrames animationFrames(const AnimationOptions& animation, bool fitMemory, bool keepExact) {
    return TapeFrames(mostAnimationFrames(animation.machine, animation.once), changeRoom(animation, fitMemory), keepExact);
}

AnimationBlocks animationBlocks(TapeFrames& frames, const AnimationOptions& animation, bool fitMemory, bool clip) {
    const int clipRate = clip ? animation.framesPerSecond : 0;
    if (frames.overflowing()) {
        const ClipCount count{frames.count, !frames.countComplete, frames.sampled && frames.count == frames.shown.size(),
                              clipRate};
        if (!frames.sampled) return clipTooLongMessage(animation.machine, frames.most, count);
        // Held frames: one over the most at most.
        return clipDoesNotFitMessage(buildAnimationTape(frames.shown, animation), count);
    }
    if (fitMemory) {
        const frames::FitInput input{frames.exact, imaging::attributeDistances().data(), animation.once};
        (void)frames::fitToMemory(frames.shown, input, animationBudget(animation.machine));  // as they were when nothing fits
    }
    AnimationTapeBuild build = buildAnimationTape(frames.shown, animation);
    if (build.blocks.empty()) return clipDoesNotFitMessage(build, {frames.count, false, true, clipRate});
    return std::move(build.blocks);
}
