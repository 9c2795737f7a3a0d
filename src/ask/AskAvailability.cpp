#include "ask/AskAvailability.h"

namespace vantry {

std::optional<std::string> headline(AskAvailability availability, const std::optional<std::string>& firstName) {
    switch (availability) {
        case AskAvailability::ready: return std::nullopt;
        case AskAvailability::unsupportedSystem: return "Asking about this computer needs a newer system.";
        case AskAvailability::intelligenceOff:
            if (firstName) {
                return "Hello " + *firstName +
                       " \u2014 asking about this computer needs the system's on-device model, and it is off right "
                       "now.";
            }
            return "Asking about this computer needs the system's on-device model, and it is off right now.";
        case AskAvailability::deviceNotEligible: return "This computer cannot run the on-device model that answers questions.";
        case AskAvailability::modelLoading: return "The system is still downloading its on-device model.";
    }
    return std::nullopt;
}

std::optional<std::string> remedy(AskAvailability availability) {
    switch (availability) {
        case AskAvailability::ready: return std::nullopt;
        case AskAvailability::unsupportedSystem:
        case AskAvailability::deviceNotEligible: return "Everything else in Vantry works exactly the same.";
        case AskAvailability::intelligenceOff:
            return "Once the on-device model is switched on, the system downloads what it runs on. Nothing you ask here "
                   "ever leaves this computer.";
        case AskAvailability::modelLoading: return "Asking starts working on its own once the system finishes.";
    }
    return std::nullopt;
}

AskAvailability systemAskAvailability() { return AskAvailability::deviceNotEligible; }

}  // namespace vantry
