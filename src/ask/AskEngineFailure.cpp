/*
 * Picks one of two fixed sentences for a failed model call; `message` plays no part, and an empty
 * `failure` gets the general sentence.
 */
#include "ask/AskEngineFailure.h"

#include "ask/AskAvailability.h"

namespace vantry {

std::string AskEngineError::userMessage() const {
    if (failure == AskEngineFailure::unavailable) return kAskUnavailableSentence;
    return "Something went wrong reading this computer. Try asking again.";
}

}  // namespace vantry
