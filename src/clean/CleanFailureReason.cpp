#include "clean/CleanFailureReason.h"

#include "privileged/DaemonIdentity.h"

namespace vantry {

std::string explanation(CleanFailureReason reason) {
    switch (reason) {
        case CleanFailureReason::inUse: return "Something on your computer was using it. Quit that app and try again.";
        case CleanFailureReason::notPermitted:
            return "The system wouldn't allow it. It's locked or owned by the system, so it's best left alone.";
        case CleanFailureReason::changedSinceLookedAt:
            return "It changed while the list was open, so it was left alone. Look again to pick it up.";
        case CleanFailureReason::movedWhileWorking:
            return "Something moved it mid-clean, so it was left alone. Look again to see where it is now.";
        case CleanFailureReason::macOSNeedsIt:
            return "Your computer needs this one. It's never removed, and there's nothing for you to do.";
        case CleanFailureReason::couldNotBeSure:
            return "Where it lives couldn't be confirmed, so it was left alone. A fresh look usually settles it.";
        case CleanFailureReason::needsYourPermission:
            return "It needs your approval first. Turn on Vantry's background helper (in a terminal: " +
                   std::string(DaemonIdentity::kTurnOnCommand) + "), then clean again.";
        case CleanFailureReason::noAnswer:
            return "No answer came back about it, so it was left alone. Try cleaning it once more.";
        case CleanFailureReason::neverRemoved:
            return "This one is only ever shown, never removed. There's nothing for you to do.";
        case CleanFailureReason::keptMountPoint:
            return "Another disk or folder is mounted inside it. Everything else in it was removed; the mount point "
                   "stays, and so does what it shows.";
        case CleanFailureReason::holdsMountPoint:
            return "Another disk or folder is mounted inside it, and the Trash would take that along, so it was left "
                   "where it is.";
        case CleanFailureReason::diskRefused:
            return "The disk it's on couldn't make the change. It may be read-only, full or failing; check the disk, "
                   "then try again.";
    }
    return {};
}

}  // namespace vantry
