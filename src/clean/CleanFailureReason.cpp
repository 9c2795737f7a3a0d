#include "clean/CleanFailureReason.h"

namespace vantry {

std::string explanation(CleanFailureReason reason) {
    switch (reason) {
        case CleanFailureReason::inUse: return "Something on your Mac was using it. Quit that app and try again.";
        case CleanFailureReason::notPermitted:
            return "macOS wouldn't allow it. It's locked or owned by the system, so it's best left alone.";
        case CleanFailureReason::changedSinceLookedAt:
            return "It changed while the list was open, so it was left alone. Look again to pick it up.";
        case CleanFailureReason::movedWhileWorking:
            return "Something moved it mid-clean, so it was left alone. Look again to see where it is now.";
        case CleanFailureReason::macOSNeedsIt:
            return "Your Mac needs this one. It's never removed, and there's nothing for you to do.";
        case CleanFailureReason::couldNotBeSure:
            return "Where it lives couldn't be confirmed, so it was left alone. A fresh look usually settles it.";
        case CleanFailureReason::needsYourPermission:
            return "It needs your approval first. Turn on Vantry's background helper in System Settings \u25B8 Login "
                   "Items, then clean again.";
        case CleanFailureReason::noAnswer:
            return "No answer came back about it, so it was left alone. Try cleaning it once more.";
        case CleanFailureReason::neverRemoved:
            return "This one is only ever shown, never removed. There's nothing for you to do.";
    }
    return {};
}

}  // namespace vantry
