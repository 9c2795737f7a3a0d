#include "notch/NotchSilence.h"

namespace vantry {

std::string_view notchSilenceLine(NotchSilence silence) {
    switch (silence) {
    case NotchSilence::panelOff: return "saying nothing on the notch \u2014 the reader turned the panel off";
    case NotchSilence::focusOn: return "saying nothing on the notch \u2014 the reader has a Focus switched on";
    case NotchSilence::popoverOpen:
        return "saying nothing on the notch \u2014 the status panel is already open on that edge";
    case NotchSilence::screenClaimed: return "saying nothing on the notch \u2014 the screen is claimed or mirrored";
    case NotchSilence::noMenuBarScreen:
        return "saying nothing on the notch \u2014 no screen carries a top bar to hang it from";
    }
    return {};
}

std::optional<NotchSilence> NotchFacts::silence() const {
    if (!panelEnabled) return NotchSilence::panelOff;
    if (focus == true) return NotchSilence::focusOn;
    if (popoverOpen) return NotchSilence::popoverOpen;
    if (screenClaimed || screenMirrored) return NotchSilence::screenClaimed;
    if (!hasMenuBarScreen) return NotchSilence::noMenuBarScreen;
    return std::nullopt;
}

}  // namespace vantry
