#include "quicktools/QuickToolOutcomes.h"

#include <vector>

namespace vantry::QuickToolOutcomes {

const OutcomeWords kMute{{"mute the microphone", "muted"}, {}, {}, {}, "Couldn't mute the microphone", {},
                         "Couldn't mute the microphone"};
const OutcomeWords kUnmute{{"unmute the microphone", "unmuted"}, {}, {}, {}, "Couldn't unmute the microphone", {},
                           "Couldn't unmute the microphone"};

Said presentation(bool on, const Outcome& microphone, const Outcome& doNotDisturb) {
    std::vector<std::string> failed;
    if (microphone.isFailure())
        failed.push_back(on ? "the microphone could not be muted" : "the microphone could not be unmuted");
    // A desktop without the setting is no failure of the switch: it is said
    // for what it is, after the rest.
    const bool noSetting = doNotDisturb.kind == OutcomeKind::unavailable;
    if (doNotDisturb.isFailure() && !noSetting)
        failed.push_back(on ? "Do Not Disturb could not be turned on" : "Do Not Disturb could not be put back");
    Said said;
    said.text = on ? "Presentation mode on" : "Presentation mode off";
    for (std::size_t index = 0; index < failed.size(); ++index)
        said.text += (index == 0 ? " \u2014 " : " and ") + failed[index];
    if (noSetting && on) said.text += " \u00b7 this desktop has no Do Not Disturb to turn on";
    said.style = !failed.empty() ? ToastStyle::error : on ? ToastStyle::success : ToastStyle::info;
    return said;
}

}  // namespace vantry::QuickToolOutcomes
