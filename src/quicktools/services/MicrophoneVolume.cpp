#include "quicktools/services/MicrophoneVolume.h"

#include "platform/ToolEnding.h"

#include "quicktools/QuickToolOutcomes.h"
#include "quicktools/QuickToolReplies.h"

#include <algorithm>

namespace vantry {

MicrophoneVolume::Reading MicrophoneVolume::read(CommandRunner& commands) {
    const StepRun run =
        runStep(commands, QuickToolOutcomes::micReadStep(), "pactl", {"get-source-volume", "@DEFAULT_SOURCE@"});
    if (!run.outcome.isDone()) return {std::nullopt, run.outcome};
    const auto percent = QuickToolReplies::sourceVolumePercent(run.result.out);
    if (!percent) return {std::nullopt, Outcome::unread("the microphone's volume", lastToolLine(run.result))};
    return {percent, Outcome::succeeded()};
}

MicrophoneVolume::Change MicrophoneVolume::applyMute(CommandRunner& commands, bool mute, int saved) {
    const ToolStep step = QuickToolOutcomes::micStep(mute);
    auto setVolume = [&](int percent) {
        return runStep(commands, step, "pactl",
                       {"set-source-volume", "@DEFAULT_SOURCE@", std::to_string(percent) + "%"});
    };
    // What the source reads afterwards decides, never the set's word alone:
    // a set that failed but took is done, and its failure only explains one
    // that did not take. Without pactl or a sound server nothing is read.
    auto ended = [&](const StepRun& set, int remember) -> Change {
        if (set.outcome.kind == OutcomeKind::unavailable) return {false, remember, set.outcome};
        const Reading after = read(commands);
        if (!after.percent) {
            // Whether it took is not known, so nothing says it did not; a
            // set that failed is the cause, else the read that failed.
            Outcome unread = after.outcome;
            if (after.outcome.kind != OutcomeKind::unavailable) {
                if (!set.outcome.isDone())
                    unread = set.outcome;
                else if (after.outcome.isDone() || after.outcome.kind == OutcomeKind::failed)
                    unread = Outcome::unread("the microphone's volume", after.outcome.detail);
            }
            unread.changedNothing = false;
            return {false, remember, unread};
        }
        const bool took = mute ? *after.percent == 0 : *after.percent > 0;
        if (took) return {true, remember, Outcome::succeeded()};
        if (!set.outcome.isDone()) {
            Outcome failed = set.outcome;
            failed.changedNothing = true;
            return {false, remember, failed};
        }
        return {false, remember,
                Outcome::failedStep(step.tool, step.doing, true, "read back at " + std::to_string(*after.percent) + "%")};
    };
    if (!mute) return ended(setVolume(std::max(saved, 10)), saved);
    const Reading before = read(commands);
    // Without pactl or a sound server nothing more is tried, nor after a
    // read that ran out of time: the set would wait as long again.
    if (before.outcome.kind == OutcomeKind::unavailable || before.outcome.kind == OutcomeKind::timedOut)
        return {false, saved, before.outcome};
    const int current = before.percent.value_or(saved);
    return ended(setVolume(0), current > 0 ? current : saved);
}

}  // namespace vantry
