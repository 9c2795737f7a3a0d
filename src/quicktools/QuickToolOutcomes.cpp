#include "quicktools/QuickToolOutcomes.h"

#include <vector>

namespace vantry::QuickToolOutcomes {

namespace {

constexpr double kToolSeconds = 120;
constexpr const char* kSoundServer = "the sound server";

}  // namespace

ToolStep micStep(bool mute) {
    ToolStep step;
    step.tool = "pactl";
    step.doing = mute ? "mute the microphone" : "unmute the microphone";
    step.family = ToolFamily::sound;
    step.changes = true;
    step.limitSeconds = kToolSeconds;
    return step;
}

ToolStep micReadStep() {
    ToolStep step = micStep(true);
    step.doing = "read the microphone's volume";
    step.changes = false;
    return step;
}

std::optional<std::string> micUnavailableReason(const Outcome& outcome) {
    if (outcome.kind != OutcomeKind::unavailable) return std::nullopt;
    if (outcome.subject == kSoundServer) return std::string("No sound server is running");
    if (outcome.tool == "pactl") return std::string("Muting needs pactl, which is not installed");
    return std::nullopt;
}

std::string micSentence(const Outcome& outcome, bool mute) {
    if (auto reason = micUnavailableReason(outcome)) {
        return *reason + (mute ? ", so the microphone can't be muted." : ", so the microphone can't be unmuted.");
    }
    return outcomeSentence(outcome, mute ? kMute : kUnmute);
}

Said presentation(bool on, const Outcome& microphone, const Outcome& doNotDisturb) {
    std::vector<std::string> failed;
    if (microphone.isFailure()) {
        // The cause as itself, naming the microphone where it does not.
        const std::string cause = outcomeCause(microphone);
        const std::string what = on ? "the microphone could not be muted" : "the microphone could not be unmuted";
        failed.push_back(cause.find("microphone") != std::string::npos ? cause : what + ": " + cause);
    }
    // A desktop without the setting is no failure of the switch: it is said
    // for what it is, after the rest.
    const bool noSetting = doNotDisturb.kind == OutcomeKind::unavailable;
    if (doNotDisturb.isFailure() && !noSetting)
        failed.emplace_back(on ? "Do Not Disturb could not be turned on" : "Do Not Disturb could not be put back");
    Said said;
    said.text = on ? "Presentation mode on" : "Presentation mode off";
    for (std::size_t index = 0; index < failed.size(); ++index)
        said.text += (index == 0 ? " \u2014 " : " and ") + failed[index];
    if (noSetting && on) said.text += " \u00b7 this desktop has no Do Not Disturb to turn on";
    said.style = !failed.empty() ? ToastStyle::error : on ? ToastStyle::success : ToastStyle::info;
    return said;
}

}  // namespace vantry::QuickToolOutcomes
