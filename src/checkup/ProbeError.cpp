#include "checkup/ProbeError.h"

namespace vantry {

std::string ProbeError::userMessage() const {
    switch (kind) {
        case Kind::toolMissing: return subject + " is not present on this computer";
        case Kind::toolTimedOut: return subject + " did not answer in time";
        case Kind::toolFailed:
            return subject + " exited " + std::to_string(status) + " instead of answering: " + text;
        case Kind::unrecognisedOutput: return subject + " printed something this check does not recognise: " + text;
        case Kind::pathUnreadable: return subject + " could not be read: " + text;
        case Kind::unreadableEntries: return std::to_string(count) + " " + subject + " could not be read";
    }
    return subject;
}

}  // namespace vantry
