#include "tweaks/PreferenceDomainWriting.h"

namespace vantry {

std::string PreferenceStoreError::userMessage() const {
    if (kind == Kind::locked) return "The system's settings lock what was to change in " + domain + ".";
    if (kind == Kind::unchanged) return "The settings of " + domain + " still hold what they held before.";
    return "The settings of " + domain + " could not be saved.";
}

}  // namespace vantry
