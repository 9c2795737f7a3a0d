#include "tweaks/PreferenceDomainWriting.h"

namespace vantry {

std::string PreferenceStoreError::userMessage() const {
    return "The settings of " + domain + " could not be saved.";
}

}  // namespace vantry
