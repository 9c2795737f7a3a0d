#pragma once

#include "base/Outcome.h"
#include "model/ToastMessage.h"

#include <string>

namespace vantry {

// How the microphone switch and presentation mode end, in their own words.
namespace QuickToolOutcomes {

// The microphone switch: the common sentence where a tool is missing, the
// switch's own otherwise ("Couldn't mute the microphone").
extern const OutcomeWords kMute;
extern const OutcomeWords kUnmute;

// A toast: its text and style.
struct Said {
    std::string text;
    ToastStyle style = ToastStyle::success;
    friend bool operator==(const Said&, const Said&) = default;
};

// Presentation mode's toast from how its effects ended: "Presentation mode
// on", with each effect that did not land said after a dash ("— the
// microphone could not be muted and Do Not Disturb could not be turned on"),
// an effect this desktop has not said after a middle dot ("· this desktop
// has no Do Not Disturb to turn on"). Effects left out are `nothing`.
Said presentation(bool on, const Outcome& microphone, const Outcome& doNotDisturb);

}  // namespace QuickToolOutcomes

}  // namespace vantry
