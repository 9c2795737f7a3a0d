#pragma once

#include "base/Outcome.h"
#include "model/ToastMessage.h"
#include "platform/ToolEnding.h"

#include <optional>
#include <string>

namespace vantry {

// How the microphone switch and presentation mode end, in their own words.
namespace QuickToolOutcomes {

// The microphone switch's acts.
inline constexpr OutcomeAct kMute{"mute the microphone", "muted"};
inline constexpr OutcomeAct kUnmute{"unmute the microphone", "unmuted"};

// The steps of the switch as pactl runs them.
ToolStep micStep(bool mute);
ToolStep micReadStep();

// Why the microphone switch cannot act here, as its control says it: "Muting
// needs pactl, which is not installed", "No sound server is running"; nothing
// for an outcome that says neither.
std::optional<std::string> micUnavailableReason(const Outcome& outcome);

// The switch's sentence for an outcome that is no success: its reason
// where it cannot act here, else the outcome's own ("pactl could not mute the
// microphone, so nothing was muted.").
std::string micSentence(const Outcome& outcome, bool mute);

// A toast: its text and style.
struct Said {
    std::string text;
    ToastStyle style = ToastStyle::success;
    friend bool operator==(const Said&, const Said&) = default;
};

// Presentation mode's toast from how its effects ended: "Presentation mode
// on", with each effect that did not land said after a dash ("— pactl could
// not mute the microphone and Do Not Disturb could not be turned on"), an
// effect this desktop has not said after a middle dot ("· this desktop has
// no Do Not Disturb to turn on"). Effects left out, or that cannot happen
// here (the sheet says so), are `nothing`.
Said presentation(bool on, const Outcome& microphone, const Outcome& doNotDisturb);

}  // namespace QuickToolOutcomes

}  // namespace vantry
